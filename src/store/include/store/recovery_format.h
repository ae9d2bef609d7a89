// The bytes of a recovery file: which working folder, level and run it belongs to, then the level
// file's bytes. Read from a folder others could once have written to, so every length is checked
// before it is used.
#ifndef BRIMSTACK_STORE_RECOVERY_FORMAT_H
#define BRIMSTACK_STORE_RECOVERY_FORMAT_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brimstack {

// One run of a program: its recoveries are its own.
// Its files are named by pid and startMs, which are what make two runs the same run; the process
// start tells the process the run ran in from a later one given the same id.
struct RecoveryRun {
  uint64_t pid = 0;      // 0 for a recovery of an earlier version, whose run is not known
  uint64_t startMs = 0;  // wall-clock milliseconds since the epoch when the run began
  // When its process started, as the system tells it (empty when not known: a record of an
  // earlier version, or a system that does not tell).
  std::string processStart = {};
  bool operator==(const RecoveryRun& other) const {
    return pid == other.pid && startMs == other.startMs;
  }
};

// A recovery file taken apart. levelBytes points into the bytes it was parsed from.
struct RecoveryRecord {
  std::string workingFolder;  // the working folder's real path
  std::string levelFile;      // "LEVEL01.RVL"
  RecoveryRun run;
  std::span<const uint8_t> levelBytes;
};

// "BRIMKEPT", a version byte (2), then little-endian: the folder's length (2 bytes) and bytes,
// the level file name's length (2 bytes) and bytes, the pid and start time (8 bytes each), the
// process start's length (2 bytes) and text, and the level file's bytes to the end. An open mark
// is the same with no level bytes. Version 1, read still, has no process start.
std::vector<uint8_t> encodeRecoveryRecord(const std::string& workingFolder,
                                          const std::string& levelFile, const RecoveryRun& run,
                                          std::span<const uint8_t> levelBytes);

// The record, or nothing with the reason ("not a recovery file", "cut short").
std::optional<RecoveryRecord> parseRecoveryRecord(std::span<const uint8_t> file,
                                                  std::string& reason);

}  // namespace brimstack

#endif
