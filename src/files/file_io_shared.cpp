// The parts of the file layer both systems share: errno's words, the names a folder's entry may
// have, the temporary files' names, and paths as UTF-8.
#include <cctype>
#include <cstring>
#include <utility>

#include "files/file_faults.h"
#include "files/file_io.h"
#include "files/file_system.h"

namespace brimstack {

namespace {

// temporaryName builds names from this prefix and suffix and temporaryOwner takes them apart; the
// Windows cleanup spells the same form out in its search pattern ".brim-*.tmp", so all three must
// change together.
constexpr std::string_view kTemporaryPrefix = ".brim-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// A pid of up to ten digits: any 32-bit one.
constexpr size_t kMostPidDigits = 10;

// The faults a test installed; none in the product.
FileFaults* installedFaults = nullptr;

}  // namespace

void setFileFaults(FileFaults* faults) { installedFaults = faults; }

// The source is left holding kNone, so its destructor closes nothing and the handle keeps one
// owner.
Folder::Folder(Folder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)),
      path_(std::move(other.path_)),
      private_(other.private_) {}

// If the handle cannot be duplicated on Windows, the copy holds kNone though its path is still
// set.
Folder::Folder(const Folder& other)
    : handle_(other.handle_ == kNone ? kNone : duplicateFolderHandle(other.handle_)),
      path_(other.path_),
      private_(other.private_) {}

Folder& Folder::operator=(const Folder& other) {
  // The temporary duplicates the handle before the move assignment closes the old one.
  if (this != &other) *this = Folder(other);
  return *this;
}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNone) closeFolderHandle(handle_);
    handle_ = std::exchange(other.handle_, kNone);
    path_ = std::move(other.path_);
    private_ = other.private_;
  }
  return *this;
}

Folder::~Folder() {
  if (handle_ != kNone) closeFolderHandle(handle_);
}

// Calls are counted across all names, and only the one numbered failAt fails: with failAt 3 and a
// count from 0, the third call gets the fault and the fourth gets 0. A retry after EINTR therefore
// goes through.
int injectedFault(std::string_view call, std::string_view name) {
  FileFaults* faults = installedFaults;
  if (faults == nullptr) return 0;
  if (faults->beforeCall) faults->beforeCall(call, name);
  if (++faults->calls != faults->failAt) return 0;
  return faults->shortWrite ? kShortWrite : faults->error;
}

// The source captures the span, not the bytes, so the caller's buffer must outlive it.
ByteSource wholeBytes(std::span<const uint8_t> bytes) {
  return [bytes](const ByteSink& sink) { return sink(bytes) ? std::string() : "a write failed"; };
}

std::string errnoReason(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string entryNameProblem(std::string_view name) {
  // The explicit length 3 keeps the NUL in the searched set; without it the literal would end
  // after the backslash.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return "not a file name in the folder";
  }
  return {};
}

std::string temporaryName(uint64_t pid, int attempt) {
  return std::string(kTemporaryPrefix) + std::to_string(pid) + "-" + std::to_string(attempt) +
         std::string(kTemporarySuffix);
}

// Returns 0 for a name not of our form. ".brim-4321-0.tmp" leaves "4321-0", with the dash at 4,
// and gives 4321.
uint64_t temporaryOwner(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return 0;
  }
  const std::string_view rest = name.substr(
      kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  const size_t dash = rest.find('-');
  // Ten digits at most also keep the sum below from overflowing 64 bits.
  if (dash == 0 || dash == std::string_view::npos || dash > kMostPidDigits ||
      dash + 1 == rest.size()) {
    return 0;
  }
  uint64_t pid = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    // A second dash fails here too, as in "12-3-4".
    if (rest[i] < '0' || rest[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + static_cast<uint64_t>(rest[i] - '0');
  }
  return pid;
}

}  // namespace brimstack
