// Windows implementation of the file layer (file_io.h, file_system.h); file_io_posix.cpp is its
// twin. Paths arrive as UTF-8 and reach Windows as UTF-16 through the wide calls only.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "level/file_io.h"
#include "level/file_system.h"

namespace brimstack {

namespace {

// Closes a handle on every way out of a function.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes now and tells whether the close succeeded.
  bool close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// UTF-8 to UTF-16; nothing for text that is not UTF-8 or holds a NUL (which would cut the name
// short without a word).
std::optional<std::wstring> wide(std::string_view utf8) {
  if (utf8.find('\0') != std::string_view::npos || utf8.size() > INT_MAX) return std::nullopt;
  if (utf8.empty()) return std::wstring();
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring text(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        text.data(), size);
  return text;
}

// The path made absolute ("C:\Levels\LEVEL01.RVL"); as it is when Windows cannot tell.
std::wstring absolutePath(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// The absolute path with the "\\?\" prefix, which lifts the MAX_PATH limit.
std::wstring prefixedPath(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\")) return path;
  const std::wstring full = absolutePath(path);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A path as the file functions take it: one that may reach MAX_PATH (a long level name in a deep
// folder) prefixed as above; others as they are.
std::wstring win32Path(const std::wstring& path) {
  constexpr size_t kShortEnough = 240;  // room for CreateDirectoryW's 8.3 name after it
  if (path.size() < kShortEnough && absolutePath(path).size() < kShortEnough) return path;
  return prefixedPath(path);
}

std::string narrow(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  return utf8;
}

constexpr const char* kNotUtf8 = "the name is not valid UTF-8";

// The system's words for an error, shaped as our reasons are: lower-case first letter, no full
// stop or line break at the end. The errors a user meets most get our own plainer words.
std::string systemReason(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "the file is open in another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "no space left on the disk";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "no such file or folder";
    default:
      break;
  }
  std::array<wchar_t, 512> words{};
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, words.data(), static_cast<DWORD>(words.size()), nullptr);
  std::string text = narrow(std::wstring_view(words.data(), length));
  while (!text.empty() &&
         (text.back() == '.' || text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(error);
  if (text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// What a handle that is not a disk file is, for a reason.
std::string notRegularReason(DWORD type) {
  if (type == FILE_TYPE_CHAR) return "not a regular file (a device)";
  if (type == FILE_TYPE_PIPE) return "not a regular file (a pipe)";
  return "not a regular file";
}

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Where the last component of a path starts: after its last separator, or after a drive's "C:".
size_t lastComponentStart(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut != std::string_view::npos) return cut + 1;
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Names Windows gives its devices in every folder: "NUL", "C:\levels\com1.rvl" and "con " all
// open a device, not a file, whatever follows the first dot.
bool isDeviceName(std::string_view path) {
  std::string_view name = path.substr(lastComponentStart(path));
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (upper == device) return true;
  }
  if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) {
    return false;
  }
  const std::string_view number = std::string_view(upper).substr(3);
  // A digit, or the superscript ones, twos and threes Windows also takes there.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

// "\\.\" paths name devices themselves (pipes, drives, volumes), never files.
bool isDevicePath(std::string_view path) {
  return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] == '.' &&
         isSeparator(path[3]);
}

bool namesDevice(std::string_view path) { return isDevicePath(path) || isDeviceName(path); }

// A ":" in the last component names an alternate data stream of another file ("a.rvl:x").
bool namesStream(std::string_view path) {
  return path.substr(lastComponentStart(path)).find(':') != std::string_view::npos;
}

std::wstring folderOf(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"/\\");
  if (cut == std::wstring::npos) {
    // "C:name" lies in the drive's own working folder.
    return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
  }
  // A root keeps its separator: "\", "C:\", "\\?\C:\" (without it, "\\?\C:" is the volume).
  if (cut == 0 || path[cut - 1] == L':') return path.substr(0, cut + 1);
  return path.substr(0, cut);
}

std::wstring inFolder(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty() || isSeparator(folder.back()) || folder.back() == L':') return folder + name;
  return folder + L"\\" + name;
}

// The real path of an open file or folder, as Windows gives it ("\\?\C:\Levels\LEVEL01.RVL"):
// absolute, links followed, in the case the disk holds; empty when it cannot tell.
std::wstring finalPathOf(HANDLE handle) {
  // As long as any path can be from the start: Wine answers a buffer that is too short with
  // ERROR_MORE_DATA instead of the size it needs.
  std::wstring path(32768, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// Opens whatever the path names (a folder too), to look at it: links followed, sharing every
// access so that no other program is disturbed.
HANDLE openToLookAt(const std::wstring& path) {
  return ::CreateFileW(win32Path(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The same for a path; on failure, error tells why.
std::wstring finalPathOf(const std::wstring& path, DWORD& error) {
  Handle file(openToLookAt(path));
  std::wstring final = file.valid() ? finalPathOf(file.get()) : std::wstring();
  error = final.empty() ? ::GetLastError() : 0;
  return final;
}

// The final path as a user would write it: "C:\Levels", "\\server\share\Levels".
std::wstring plainPath(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

// Whether two real paths' letters match, as Windows matches names: without regard to case.
bool sameLetters(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && a.size() <= INT_MAX &&
         ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the real path folder is working or lies below it.
bool liesWithin(const std::wstring& folder, const std::wstring& working) {
  if (folder.size() < working.size() ||
      !sameLetters(std::wstring_view(folder).substr(0, working.size()), working)) {
    return false;
  }
  return folder.size() == working.size() || isSeparator(working.back()) ||
         isSeparator(folder[working.size()]);
}

// Writes every byte; on failure GetLastError tells why.
bool writeAll(HANDLE file, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return false;
    if (done == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    written += done;
  }
  return true;
}

WriteOutcome failure(std::string reason) { return WriteOutcome{false, std::move(reason)}; }

// A rename over an existing file that is refused access, after the file was found writable, is
// one that another program opened meanwhile without letting others remove it.
std::string moveReason(DWORD error, const std::wstring& target) {
  if (error != ERROR_ACCESS_DENIED) return systemReason(error);
  const DWORD attributes = ::GetFileAttributesW(win32Path(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return systemReason(error);
  if (attributes & FILE_ATTRIBUTE_READONLY) return "the file is read-only";
  return "the file is open in another program";
}

// A save killed between making its temporary file and the rename cannot remove that file, so
// each save first removes the temporaries whose process has ended: they never pile up. Only
// plain files of our name form are touched, and only when no process of their pid runs: one
// that runs (OpenProcess succeeds, or is refused because it is another user's) may be another
// save in progress. Pids are the whole machine's, so a pid in use again only keeps a file. A
// temporary of this process's own pid is a leftover too: this process's saves never overlap and
// remove their temporary when they fail, so it was left by an earlier process that had the same
// pid (Windows hands pids out again soon, and a fresh Wine prefix gives the same one every time).
void removeAbandonedTemporaries(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      ::FindFirstFileExW(win32Path(inFolder(folder, L".brim-*.tmp")).c_str(), FindExInfoBasic,
                         &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const uint64_t owner = temporaryOwner(narrow(found.cFileName));
    if (owner == 0 || owner > UINT32_MAX ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      continue;
    }
    if (owner == ::GetCurrentProcessId()) {
      ::DeleteFileW(win32Path(inFolder(folder, found.cFileName)).c_str());
      continue;
    }
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(owner));
    if (process != nullptr) {
      ::CloseHandle(process);
      continue;
    }
    if (::GetLastError() != ERROR_INVALID_PARAMETER) continue;  // no such process: any other
    ::DeleteFileW(win32Path(inFolder(folder, found.cFileName)).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Where a replace writes: the real target (links followed) and what it holds now.
struct ReplaceTarget {
  std::wstring path;
  std::wstring folder;
  bool exists = false;
  DWORD attributes = 0;
};

// Resolves path to the file a replace may write, or says why there is none.
WriteOutcome resolveTarget(const std::string& path, WriteScope scope, ReplaceTarget& target) {
  const std::optional<std::wstring> name = wide(path);
  if (!name) return failure(kNotUtf8);
  if (namesDevice(path)) return failure("not a regular file (a device)");
  if (namesStream(path)) return failure("a name with \":\" would name a stream of another file");
  target.path = *name;
  const DWORD own = ::GetFileAttributesW(win32Path(*name).c_str());
  if (own != INVALID_FILE_ATTRIBUTES) {
    target.exists = true;
    // A link to a folder is a folder link, so this holds for both.
    if (own & FILE_ATTRIBUTE_DIRECTORY) return failure("it is a folder");
    Handle file(openToLookAt(*name));
    if (!file.valid()) {
      const DWORD error = ::GetLastError();
      if ((own & FILE_ATTRIBUTE_REPARSE_POINT) &&
          (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
        return failure("a link to a missing file");
      }
      return failure(systemReason(error));
    }
    if (const DWORD type = ::GetFileType(file.get()); type != FILE_TYPE_DISK) {
      return failure(notRegularReason(type));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) {
      return failure(systemReason(::GetLastError()));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return failure("it is a folder");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return failure("the file is read-only");
    target.attributes = info.dwFileAttributes;
    target.path = finalPathOf(file.get());
    if (target.path.empty() && ::GetLastError() == ERROR_MORE_DATA) {
      // Wine cannot give the final path of a file whose path is longer than MAX_PATH; the path
      // as named, made absolute, serves: its folder is still resolved for the checks below.
      target.path = prefixedPath(*name);
    }
    if (target.path.empty()) return failure(systemReason(::GetLastError()));
  } else if (const DWORD error = ::GetLastError();
             error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    return failure(systemReason(error));
  }
  target.folder = folderOf(target.path);
  if (scope == WriteScope::WorkingFolder) {
    DWORD error = 0;
    const std::wstring working = finalPathOf(std::wstring(L"."), error);
    if (working.empty()) return failure("the working folder is gone");
    const std::wstring realFolder = finalPathOf(target.folder, error);
    if (realFolder.empty()) return failure(systemReason(error));
    if (!liesWithin(realFolder, working)) return failure("a link out of the folder");
  }
  // An in-place write could not open a file that may not be written, nor may the rename replace
  // one that another program holds open without letting it be removed: both are told now, before
  // anything is written.
  if (target.exists) {
    Handle writable(::CreateFileW(win32Path(target.path).c_str(), GENERIC_WRITE | DELETE, kShareAll,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    if (!writable.valid()) return failure(systemReason(::GetLastError()));
  }
  return WriteOutcome{true, {}};
}

}  // namespace

bool isReservedInFileNames(char c) {
  return std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos;
}

bool isDroppedAtEndOfFileNames(char c) { return c == '.' || c == ' '; }

FileStart readFileStart(const std::string& path, size_t maxBytes) {
  FileStart result;
  const auto refused = [&result](ReadOutcome outcome, std::string reason) {
    result.bytes = {};
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
  };
  const std::optional<std::wstring> name = wide(path);
  if (!name) return refused(ReadOutcome::Unreadable, kNotUtf8);
  // Devices are refused before they are opened: opening one may do something (a serial line
  // raises its signals, the console waits for typing).
  if (namesDevice(path)) return refused(ReadOutcome::Unreadable, "not a regular file (a device)");
  if (const DWORD own = ::GetFileAttributesW(win32Path(*name).c_str());
      own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_DIRECTORY)) {
    return refused(ReadOutcome::Unreadable, "it is a folder");
  }
  // Sharing every access, so that reading never stops another program writing, renaming or
  // removing the file.
  Handle file(::CreateFileW(win32Path(*name).c_str(), GENERIC_READ, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return refused(ReadOutcome::Missing, "no such file");
    }
    return refused(ReadOutcome::Unreadable, systemReason(error));
  }
  if (const DWORD type = ::GetFileType(file.get()); type != FILE_TYPE_DISK) {
    return refused(ReadOutcome::Unreadable, notRegularReason(type));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) {
    return refused(ReadOutcome::Unreadable, systemReason(::GetLastError()));
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return refused(ReadOutcome::Unreadable, "it is a folder");
  }
  // The size the file claims, read straight into place; then whatever it holds beyond that (a
  // file that grows meanwhile), through a small buffer, so that the common case never allocates
  // more than the file.
  const uint64_t claimed = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const size_t expected = static_cast<size_t>(std::min<uint64_t>(maxBytes, claimed));
  result.bytes.resize(expected);
  const auto readSome = [&file](uint8_t* into, size_t most, DWORD& got) {
    return ::ReadFile(file.get(), into, static_cast<DWORD>(std::min<size_t>(most, 1u << 30)), &got,
                      nullptr) != 0;
  };
  size_t filled = 0;
  while (filled < result.bytes.size()) {
    DWORD got = 0;
    if (!readSome(result.bytes.data() + filled, result.bytes.size() - filled, got)) {
      return refused(ReadOutcome::Unreadable, systemReason(::GetLastError()));
    }
    if (got == 0) break;
    filled += got;
  }
  result.bytes.resize(filled);
  if (filled == expected) {
    std::vector<uint8_t> more(size_t(64) << 10);
    while (result.bytes.size() < maxBytes) {
      DWORD got = 0;
      if (!readSome(more.data(), std::min(more.size(), maxBytes - result.bytes.size()), got)) {
        return refused(ReadOutcome::Unreadable, systemReason(::GetLastError()));
      }
      if (got == 0) break;
      result.bytes.insert(result.bytes.end(), more.begin(), more.begin() + got);
    }
  }
  result.outcome = ReadOutcome::Read;
  return result;
}

bool createEmptyFile(const std::string& path) {
  const std::optional<std::wstring> name = wide(path);
  if (!name || namesDevice(path)) return false;
  Handle file(::CreateFileW(win32Path(*name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && file.close();
}

// The temporary file is renamed over the target with MoveFileExW rather than swapped in with
// ReplaceFileW. ReplaceFileW would keep more of the old file (its access list, its creation
// time), but it is several steps, and one of its documented failures
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT without a backup name) leaves no file of the target's name
// at all; it also cannot create a missing target. MoveFileExW is one rename: the target is old
// or new, never gone. What of the old file matters is kept by hand: its hidden, system and
// not-indexed attributes are given to the temporary file when it is created, and the new file
// is marked for archiving as any changed file is. Its access list is the one a new file in that
// folder gets, as on POSIX a replaced file keeps its mode bits but no ACL beyond them.
WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes,
                         WriteScope scope) {
  ReplaceTarget target;
  if (WriteOutcome resolved = resolveTarget(path, scope, target); !resolved) return resolved;

  if (scope == WriteScope::WorkingFolder) removeAbandonedTemporaries(target.folder);
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD attributes = FILE_ATTRIBUTE_ARCHIVE | (target.attributes & kKept);
  std::wstring tempPath;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    tempPath = inFolder(target.folder, *wide(temporaryName(::GetCurrentProcessId(), attempt)));
    created = ::CreateFileW(win32Path(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            attributes, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      if (error == ERROR_PATH_NOT_FOUND) return failure("its folder is gone");
      if (error == ERROR_ACCESS_DENIED) return failure("the folder is read-only");
      return failure(systemReason(error));
    }
  }
  if (created == INVALID_HANDLE_VALUE) return failure("no free name for a temporary file");
  Handle temp(created);
  DWORD error = 0;
  if (!writeAll(temp.get(), bytes) || !::FlushFileBuffers(temp.get())) error = ::GetLastError();
  if (!temp.close() && error == 0) error = ::GetLastError();
  if (error == 0 && !::MoveFileExW(win32Path(tempPath).c_str(), win32Path(target.path).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
    ::DeleteFileW(win32Path(tempPath).c_str());
    return failure(target.exists ? moveReason(error, target.path) : systemReason(error));
  }
  if (error != 0) {
    ::DeleteFileW(win32Path(tempPath).c_str());
    return failure(systemReason(error));
  }
  return WriteOutcome{true, {}};
}

WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (path == "-") {
    // Binary for the bytes, so that no "\n" of a PNG becomes "\r\n"; text again afterwards for
    // whatever else the program prints.
    std::fflush(stdout);
    const int out = _fileno(stdout);
    const int previousMode = _setmode(out, _O_BINARY);
    size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
      const auto chunk =
          static_cast<unsigned int>(std::min<size_t>(bytes.size() - written, 1u << 30));
      const int n = _write(out, bytes.data() + written, chunk);
      if (n <= 0) {
        error = n < 0 ? errno : ENOSPC;
        break;
      }
      written += static_cast<size_t>(n);
    }
    if (previousMode != -1) _setmode(out, previousMode);
    if (error != 0)
      return failure(error == ENOSPC ? "no space left on the disk" : errnoReason(error));
    return WriteOutcome{true, {}};
  }
  const std::optional<std::wstring> name = wide(path);
  if (!name) return failure(kNotUtf8);
  if (namesDevice(path)) {
    // A device or a pipe takes the bytes as they come; there is nothing to replace.
    Handle out(::CreateFileW(win32Path(*name).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr));
    if (!out.valid()) return failure(systemReason(::GetLastError()));
    // A drive or volume opened as a device would be written over from its first sector.
    if (::GetFileType(out.get()) == FILE_TYPE_DISK) return failure("not a regular file (a disk)");
    if (!writeAll(out.get(), bytes)) return failure(systemReason(::GetLastError()));
    if (!out.close()) return failure(systemReason(::GetLastError()));
    return WriteOutcome{true, {}};
  }
  if (const DWORD own = ::GetFileAttributesW(win32Path(*name).c_str());
      own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_DIRECTORY)) {
    return failure("it is a folder");
  }
  return replaceFile(path, bytes, WriteScope::Anywhere);
}

// A write past a quota fails as a full disk does; there is no signal to ignore.
void ignoreFileSizeSignal() {}

bool isSameFile(const std::string& first, const std::string& second) {
  const std::optional<std::wstring> a = wide(first);
  const std::optional<std::wstring> b = wide(second);
  if (!a || !b || namesDevice(first) || namesDevice(second)) return false;
  Handle fileA(openToLookAt(*a));
  Handle fileB(openToLookAt(*b));
  BY_HANDLE_FILE_INFORMATION infoA{};
  BY_HANDLE_FILE_INFORMATION infoB{};
  return fileA.valid() && fileB.valid() && ::GetFileInformationByHandle(fileA.get(), &infoA) &&
         ::GetFileInformationByHandle(fileB.get(), &infoB) &&
         infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
         infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

std::string realPathOf(const std::string& path) {
  const std::optional<std::wstring> name = wide(path);
  if (!name || namesDevice(path)) return {};
  DWORD error = 0;
  return narrow(plainPath(finalPathOf(*name, error)));
}

WriteOutcome moveOver(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> source = wide(from);
  const std::optional<std::wstring> target = wide(to);
  if (!source || !target) return failure(kNotUtf8);
  if (!::MoveFileExW(win32Path(*source).c_str(), win32Path(*target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return failure(moveReason(::GetLastError(), *target));
  }
  return WriteOutcome{true, {}};
}

// NTFS journals its folders, and MOVEFILE_WRITE_THROUGH returns once the rename is on the disk.
void syncFolder(const std::string&) {}

std::string makePrivateFolder(const std::string& path) {
  const std::optional<std::wstring> name = wide(path);
  if (!name) return kNotUtf8;
  if (::CreateDirectoryW(win32Path(*name).c_str(), nullptr)) return {};
  const DWORD error = ::GetLastError();
  if (error != ERROR_ALREADY_EXISTS) return systemReason(error);
  const DWORD attributes = ::GetFileAttributesW(win32Path(*name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "something else has its name";
  }
  return {};
}

// std::filesystem on this system keeps file times to the second only; the handle's times tick in
// 100 ns.
std::optional<FileTime> modificationTimeOf(const std::string& path) {
  const std::optional<std::wstring> name = wide(path);
  if (!name || namesDevice(path)) return std::nullopt;
  Handle file(openToLookAt(*name));
  FILETIME written{};
  if (!file.valid() || !::GetFileTime(file.get(), nullptr, nullptr, &written)) {
    return std::nullopt;
  }
  // FILETIME counts 100 ns ticks since 1601-01-01.
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) |
                                             written.dwLowDateTime) -
                        kTicksFrom1601To1970;
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return FileTime{seconds, rest * 100};
}

void copyModificationTime(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> source = wide(from);
  const std::optional<std::wstring> target = wide(to);
  if (!source || !target || namesDevice(from) || namesDevice(to)) return;
  Handle file(openToLookAt(*source));
  FILETIME accessed{};
  FILETIME written{};
  if (!file.valid() || !::GetFileTime(file.get(), nullptr, &accessed, &written)) return;
  Handle copy(::CreateFileW(win32Path(*target).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                            OPEN_EXISTING, 0, nullptr));
  if (copy.valid()) ::SetFileTime(copy.get(), nullptr, &accessed, &written);
}

StateFolder userStateFolder() {
  constexpr const char* kNone = "LOCALAPPDATA is not set to an absolute path";
  const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size <= 1) return StateFolder{{}, kNone};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  if (length == 0 || length >= size) return StateFolder{{}, kNone};
  value.resize(length);
  // "C:\..." or "\\server\share\...": a relative one would put the state wherever the program
  // happens to run.
  const bool absolute = (value.size() >= 3 && value[1] == L':' && isSeparator(value[2])) ||
                        (value.size() >= 2 && isSeparator(value[0]) && isSeparator(value[1]));
  if (!absolute) return StateFolder{{}, kNone};
  return StateFolder{narrow(value), {}};
}

}  // namespace brimstack
