// Encoding and parsing the bytes of a recovery file.
#include "store/recovery_format.h"

#include <string_view>

namespace brimstack {

namespace {

constexpr std::string_view kMagic = "BRIMKEPT";
constexpr uint8_t kVersion = 2;
// Records written before the process start was kept.
constexpr uint8_t kVersionWithoutStart = 1;

void putNumber(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

void putText(std::vector<uint8_t>& out, std::string_view text) {
  putNumber(out, text.size(), 2);
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the file front to back; every read checks what is left first.
struct Cursor {
  std::span<const uint8_t> rest;
  bool take(size_t count, std::span<const uint8_t>& into) {
    if (rest.size() < count) return false;
    into = rest.first(count);
    rest = rest.subspan(count);
    return true;
  }
  bool number(int bytes, uint64_t& value) {
    std::span<const uint8_t> raw;
    if (!take(static_cast<size_t>(bytes), raw)) return false;
    value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | raw[static_cast<size_t>(k)];
    return true;
  }
  bool text(std::string& value) {
    uint64_t length = 0;
    std::span<const uint8_t> raw;
    if (!number(2, length) || !take(static_cast<size_t>(length), raw)) return false;
    value.assign(raw.begin(), raw.end());
    return true;
  }
};

}  // namespace

std::vector<uint8_t> encodeRecoveryRecord(const std::string& workingFolder,
                                          const std::string& levelFile, const RecoveryRun& run,
                                          std::span<const uint8_t> levelBytes) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kMagic.size() + 1 + 4 + workingFolder.size() + levelFile.size() + 16 + 2 +
              run.processStart.size() + levelBytes.size());
  out.push_back(kVersion);
  // Real paths and file names are far below 65536 bytes; a longer one is cut rather than
  // wrapped, and then names no folder, so the record is never taken for another folder's.
  putText(out, std::string_view(workingFolder).substr(0, 0xFFFF));
  putText(out, std::string_view(levelFile).substr(0, 0xFFFF));
  putNumber(out, run.pid, 8);
  putNumber(out, run.startMs, 8);
  putText(out, std::string_view(run.processStart).substr(0, 0xFFFF));
  out.insert(out.end(), levelBytes.begin(), levelBytes.end());
  return out;
}

std::optional<RecoveryRecord> parseRecoveryRecord(std::span<const uint8_t> file,
                                                  std::string& reason) {
  Cursor cursor{file};
  std::span<const uint8_t> magic;
  std::span<const uint8_t> version;
  if (!cursor.take(kMagic.size(), magic) ||
      std::string_view(reinterpret_cast<const char*>(magic.data()), magic.size()) != kMagic) {
    reason = "not a recovery file";
    return std::nullopt;
  }
  if (!cursor.take(1, version) || (version[0] != kVersion && version[0] != kVersionWithoutStart)) {
    reason = "a recovery file of another version";
    return std::nullopt;
  }
  RecoveryRecord record;
  if (!cursor.text(record.workingFolder) || !cursor.text(record.levelFile) ||
      !cursor.number(8, record.run.pid) || !cursor.number(8, record.run.startMs) ||
      (version[0] == kVersion && !cursor.text(record.run.processStart))) {
    reason = "cut short";
    return std::nullopt;
  }
  record.levelBytes = cursor.rest;
  return record;
}

}  // namespace brimstack
