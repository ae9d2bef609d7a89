// Windows implementation of the file layer (file_io.h, file_system.h); file_io_posix.cpp is its
// twin. Paths arrive as UTF-8 and reach Windows as UTF-16 through the wide calls only. Every
// system call that may fail goes through the test seam of file_faults.h.
//
// A Folder is a handle on the folder opened without FILE_SHARE_DELETE: while it is held, Windows
// lets no one rename or remove the folder, nor put a link in its place. So its files are reached
// by path below the folder's own final path (GetFinalPathNameByHandleW), which cannot change
// under us, where POSIX reaches them through the descriptor (openat and the rest).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses: CommandLineToArgvW.
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "files/file_system.h"

namespace brimstack {

namespace {

// The test seam's errors travel as Windows errors do, through SetLastError and GetLastError: the
// errno value with bit 29 set, the bit Windows leaves to applications for codes of their own, so
// that none can be taken for one of the system's.
constexpr DWORD kInjectedError = DWORD{1} << 29;
constexpr DWORD injectedError(int error) { return kInjectedError | static_cast<DWORD>(error); }

// Makes a system call through the test seam: an injected error fails it as the system would have
// (the call then returns failed, and GetLastError tells the error), and an injected EINTR makes it
// again, as an interrupted call is made again on POSIX.
template <typename Result, typename Call>
Result systemCall(std::string_view name, std::string_view file, Result failed, Call call) {
  for (;;) {
    const int fault = injectedFault(name, file);
    if (fault == EINTR) continue;
    if (fault > 0) {
      ::SetLastError(injectedError(fault));
      return failed;
    }
    return call();
  }
}

// The same for the calls that answer TRUE or FALSE.
template <typename Call>
bool succeeded(std::string_view name, std::string_view file, Call call) {
  return systemCall<BOOL>(name, file, FALSE, call) != FALSE;
}

// Whether an error says that nothing of that name is there, or that it exists already.
bool isNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == injectedError(ENOENT);
}
bool isExisting(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
         error == injectedError(EEXIST);
}

// Closes a handle on every way out of a function.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (valid()) ::CloseHandle(handle_);
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes now and tells whether the close (which may report a delayed write error) succeeded.
  // The handle is gone either way.
  bool close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    const int fault = injectedFault("CloseHandle", {});
    const bool closed = ::CloseHandle(handle) != 0;
    if (fault > 0 && fault != EINTR) {
      ::SetLastError(injectedError(fault));
      return false;
    }
    return closed;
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
// stop or line break at the end. The errors a user meets most get our own plainer words, and an
// error of the test seam errno's words, as on POSIX.
std::string systemReason(DWORD error) {
  if (error & kInjectedError) return errnoReason(static_cast<int>(error & ~kInjectedError));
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
  return systemCall<HANDLE>("CreateFileW", {}, INVALID_HANDLE_VALUE, [&] {
    return ::CreateFileW(win32Path(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  });
}

// A path's attributes through the test seam (file names it there); INVALID_FILE_ATTRIBUTES with
// GetLastError telling why when there are none.
DWORD attributesOf(std::string_view file, const std::wstring& path) {
  return systemCall<DWORD>("GetFileAttributesW", file, INVALID_FILE_ATTRIBUTES,
                           [&] { return ::GetFileAttributesW(win32Path(path).c_str()); });
}

// An open file's or folder's information through the test seam.
bool informationOf(std::string_view file, HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return succeeded("GetFileInformationByHandle", file,
                   [&] { return ::GetFileInformationByHandle(handle, &info); });
}

// Removes a file through the test seam.
bool deleteFile(std::string_view file, const std::wstring& path) {
  return succeeded("DeleteFileW", file, [&] { return ::DeleteFileW(win32Path(path).c_str()); });
}

// Each entry of a folder whose path matches pattern, handed to visit, through the test seam; on
// failure the reason, else empty (none found is no failure).
template <typename Visit>
std::string forEachEntry(const std::wstring& pattern, DWORD flags, Visit visit) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = systemCall<HANDLE>("FindFirstFileExW", {}, INVALID_HANDLE_VALUE, [&] {
    return ::FindFirstFileExW(win32Path(pattern).c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, flags);
  });
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return isNotFound(error) || error == ERROR_NO_MORE_FILES ? std::string() : systemReason(error);
  }
  std::string failed;
  for (;;) {
    visit(found);
    if (!succeeded("FindNextFileW", {}, [&] { return ::FindNextFileW(search, &found); })) {
      if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
        failed = systemReason(error);
      }
      break;
    }
  }
  ::FindClose(search);
  return failed;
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

// Opens path through the test seam (file names it in the seam's calls).
HANDLE createFile(std::string_view file, const std::wstring& path, DWORD access, DWORD share,
                  DWORD disposition, DWORD flags) {
  return systemCall<HANDLE>("CreateFileW", file, INVALID_HANDLE_VALUE, [&] {
    return ::CreateFileW(win32Path(path).c_str(), access, share, nullptr, disposition, flags,
                         nullptr);
  });
}

// The last component of a path: after its last separator, or the whole path.
std::wstring leafOf(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"/\\");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// Why Windows would not keep name as a file's name as it is (empty when it would): a character
// its file names cannot hold, or a dot or space at the end, which it drops, so that another file
// would be written. A ":" would name an alternate data stream of another file ("a:b.png" is a
// stream of "a"), or, after one letter, a drive ("a:b.png" is b.png in the folder last used on
// drive A:); neither is what a user who typed it meant.
std::string windowsNameProblem(std::string_view name) {
  for (const char c : name) {
    if (c == ':')
      return "a Windows file name cannot hold \":\" (it would name a drive or a stream)";
    if (static_cast<unsigned char>(c) < 0x20) {
      return "a Windows file name cannot hold a control character";
    }
    if (c == '"') return "a Windows file name cannot hold '\"'";
    if (isReservedInFileNames(c) && !isSeparator(c)) {
      return std::string("a Windows file name cannot hold \"") + c + "\"";
    }
  }
  if (!name.empty() && name != "." && name != ".." && isDroppedAtEndOfFileNames(name.back())) {
    return "a Windows file name cannot end in a dot or a space (Windows would drop it)";
  }
  return {};
}

// The same for the last component of a path named by the user. A drive's "C:" counts as one only
// with a separator after it ("C:\out.png"); "C:out.png" names a file of the drive's last folder,
// which nobody means, and is refused as a name holding ":".
std::string outputNameProblem(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return windowsNameProblem(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Why name cannot be reached as a file in a folder (empty when it can): a plain name that opens a
// file, not a path, a device or a stream.
std::string plainNameProblem(std::string_view name) {
  if (std::string why = entryNameProblem(name); !why.empty()) return why;
  if (!wide(name)) return kNotUtf8;
  if (isDeviceName(name)) return "not a regular file (a device)";
  return windowsNameProblem(name);
}

HANDLE handleOf(const Folder& folder) { return reinterpret_cast<HANDLE>(folder.nativeHandle()); }

// A handle of its own on what handle has open, with the same access and sharing; invalid when
// Windows gives none.
HANDLE duplicateOf(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!succeeded("DuplicateHandle", {}, [&] {
        return ::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0,
                                 FALSE, DUPLICATE_SAME_ACCESS);
      })) {
    return INVALID_HANDLE_VALUE;
  }
  return copy;
}

// Opens a folder to hold it. The handle may list the folder and no more, and it shares reading and
// writing but not deletion: while it is open, the folder can be neither renamed nor removed, nor
// replaced by a link. Without followLinks, a link in the folder's place is opened itself (and
// refused by the caller) rather than followed.
HANDLE holdFolder(std::string_view file, const std::wstring& path, bool followLinks) {
  return createFile(file, path, FILE_LIST_DIRECTORY | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT));
}

// Why a held handle is not a folder of the kind wanted (empty when it is): a folder, and, without
// links, no reparse point (a symbolic link or a junction).
std::string heldFolderProblem(HANDLE handle, bool linksAllowed) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) return "it is not a folder";
  BY_HANDLE_FILE_INFORMATION info{};
  if (!informationOf({}, handle, info)) return systemReason(::GetLastError());
  if (!linksAllowed && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return "a link";
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return "it is not a folder";
  return {};
}

// Whether path names a reparse point itself. Asked by path as well as of the opened handle: Wine
// shows a folder link as one only to GetFileAttributesW, and follows it on opening all the same.
bool isLinkAt(const std::wstring& path) {
  const DWORD own = attributesOf({}, path);
  return own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether an open file is another than the one path (a final path) names, reached through a link
// that the system did not show as one: Wine shows a link to a file as the file itself, and only
// the opened file's final path tells.
bool reachedElsewhere(HANDLE file, const std::wstring& path) {
  const std::wstring real = finalPathOf(file);
  return !real.empty() && !sameLetters(real, path);
}

// The words for a folder that could not be opened.
std::string folderReason(DWORD error) {
  if (isNotFound(error) && !(error & kInjectedError)) return "no such folder";
  if (error == ERROR_SHARING_VIOLATION) return "another program holds the folder open";
  return systemReason(error);
}

// The final path of a held folder now, as the file functions take it ("\\?\C:\Levels").
std::wstring currentPathOf(const Folder& folder) {
  std::wstring now = finalPathOf(handleOf(folder));
  if (now.empty()) now = prefixedPath(wide(folder.path()).value_or(std::wstring()));
  return now;
}

// The path of a held folder in UTF-8 as a user writes it, for Folder::path(); fallback (a path as
// named) when Windows cannot tell, as Wine cannot for a path longer than MAX_PATH.
std::string heldPathOf(HANDLE handle, const std::wstring& fallback) {
  const std::wstring final = finalPathOf(handle);
  return narrow(plainPath(final.empty() ? prefixedPath(fallback) : final));
}

// FILETIME counts 100 ns ticks since 1601-01-01.
FileTime fileTimeOf(const FILETIME& time) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                             time.dwLowDateTime) -
                        kTicksFrom1601To1970;
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return FileTime{seconds, rest * 100};
}

// Writes every byte; on failure GetLastError tells why.
bool writeAll(HANDLE file, std::span<const uint8_t> bytes, std::string_view name) {
  size_t written = 0;
  while (written < bytes.size()) {
    size_t most = std::min<size_t>(bytes.size() - written, 1u << 30);
    const int fault = injectedFault("WriteFile", name);
    if (fault == EINTR) continue;
    if (fault > 0) {
      ::SetLastError(injectedError(fault));
      return false;
    }
    if (fault == kShortWrite) most = std::max<size_t>(1, most / 2);
    DWORD done = 0;
    if (!::WriteFile(file, bytes.data() + written, static_cast<DWORD>(most), &done, nullptr)) {
      return false;
    }
    if (done == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    written += done;
  }
  return true;
}

WriteOutcome failure(std::string reason) { return WriteOutcome{false, std::move(reason)}; }
WriteOutcome done() { return WriteOutcome{true, {}}; }

// A rename over an existing file that is refused access, after the file was found writable, is
// one that another program opened meanwhile without letting others remove it.
std::string moveReason(DWORD error, const std::wstring& target) {
  if (error != ERROR_ACCESS_DENIED) return systemReason(error);
  const DWORD attributes = attributesOf({}, target);
  if (attributes == INVALID_FILE_ATTRIBUTES) return systemReason(error);
  if (attributes & FILE_ATTRIBUTE_READONLY) return "the file is read-only";
  return "the file is open in another program";
}

// A save killed between making its temporary file and the rename cannot remove that file, so
// each save first removes the temporaries whose process has ended: they never pile up. Only
// plain files of our name form are touched, and only when no process of their pid runs: one
// that runs (or is another user's, which OpenProcess refuses) may be another save in progress.
// Pids are the whole machine's, so a pid in use again only keeps a file. A temporary of this
// process's own pid is a leftover too: this process's saves never overlap and remove their
// temporary when they fail, so it was left by an earlier process that had the same pid (Windows
// hands pids out again soon, and a fresh Wine prefix gives the same one every time).
void removeAbandonedTemporaries(const std::wstring& folder) {
  forEachEntry(inFolder(folder, L".brim-*.tmp"), 0, [&](const WIN32_FIND_DATAW& found) {
    const uint64_t owner = temporaryOwner(narrow(found.cFileName));
    if (owner == 0 ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      return;
    }
    if (owner != currentProcessId() && processIsRunning(owner)) return;
    deleteFile(narrow(found.cFileName), inFolder(folder, found.cFileName));
  });
}

// The replace itself, of the file name in the held folder at folder (a final path): the name
// must hold a regular file or nothing. Links were dealt with by the caller; one found here now
// (put there meanwhile, or in a folder whose links are never followed) is refused.
//
// The temporary file is renamed over the target with MoveFileExW rather than swapped in with
// ReplaceFileW. ReplaceFileW would keep more of the old file (its access list, its creation
// time), but it is several steps, and one of its documented failures
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT without a backup name) leaves no file of the target's name
// at all; it also cannot create a missing target. MoveFileExW is one rename: the target is old
// or new, never gone. What of the old file matters is kept by hand: its hidden, system and
// not-indexed attributes are given to the temporary file when it is created, and the new file
// is marked for archiving as any changed file is. Its access list is the one a new file in that
// folder gets, as on POSIX a replaced file keeps its mode bits but no ACL beyond them; in the
// state folder that is the folder's own, inherited from the user's %LOCALAPPDATA%.
WriteOutcome replaceAt(const std::wstring& folder, const std::string& name,
                       const ByteSource& source, WriteScope scope) {
  const std::wstring target = inFolder(folder, *wide(name));
  DWORD attributes = 0;
  bool exists = false;
  if (const DWORD own = attributesOf(name, target); own != INVALID_FILE_ATTRIBUTES) {
    exists = true;
    if (own & FILE_ATTRIBUTE_REPARSE_POINT) return failure("a link");
    if (own & FILE_ATTRIBUTE_DIRECTORY) return failure("it is a folder");
    if (own & FILE_ATTRIBUTE_READONLY) return failure("the file is read-only");
    // An in-place write could not open a file that may not be written, nor may the rename
    // replace one that another program holds open without letting it be removed: both are told
    // now, before anything is written.
    Handle writable(createFile(name, target, GENERIC_WRITE | DELETE, kShareAll, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT));
    if (!writable.valid()) return failure(systemReason(::GetLastError()));
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(writable.get()) != FILE_TYPE_DISK) return failure("not a regular file");
    if (!informationOf(name, writable.get(), info)) return failure(systemReason(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return failure("a link");
    attributes = info.dwFileAttributes;
  } else if (const DWORD error = ::GetLastError(); !isNotFound(error)) {
    return failure(systemReason(error));
  }
  if (scope != WriteScope::Anywhere) removeAbandonedTemporaries(folder);

  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD created = FILE_ATTRIBUTE_ARCHIVE |
                        (exists && scope != WriteScope::StateFolder ? attributes & kKept : 0);
  std::string tempName;
  std::wstring tempPath;
  HANDLE opened = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && opened == INVALID_HANDLE_VALUE; ++attempt) {
    tempName = temporaryName(currentProcessId(), attempt);
    tempPath = inFolder(folder, *wide(tempName));
    opened = createFile(tempName, tempPath, GENERIC_WRITE, 0, CREATE_NEW,
                        created | FILE_FLAG_OPEN_REPARSE_POINT);
    if (opened == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (isExisting(error)) continue;
      if (error == ERROR_PATH_NOT_FOUND) return failure("its folder is gone");
      if (error == ERROR_ACCESS_DENIED) return failure("the folder is read-only");
      return failure(systemReason(error));
    }
  }
  if (opened == INVALID_HANDLE_VALUE) return failure("no free name for a temporary file");
  Handle temp(opened);
  DWORD error = 0;
  const std::string unmade = source([&](std::span<const uint8_t> piece) {
    if (error == 0 && !writeAll(temp.get(), piece, tempName)) error = ::GetLastError();
    return error == 0;
  });
  if (error == 0 && !unmade.empty()) {
    temp.close();
    ::DeleteFileW(win32Path(tempPath).c_str());
    return failure(unmade);
  }
  if (error == 0 &&
      !succeeded("FlushFileBuffers", tempName, [&] { return ::FlushFileBuffers(temp.get()); })) {
    error = ::GetLastError();
  }
  if (!temp.close() && error == 0) error = ::GetLastError();
  // MOVEFILE_WRITE_THROUGH returns once the rename is on the disk, and NTFS journals its
  // folders: there is no folder to flush after it, as POSIX flushes one.
  if (error == 0 && !succeeded("MoveFileExW", name, [&] {
        return ::MoveFileExW(win32Path(tempPath).c_str(), win32Path(target).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      })) {
    error = ::GetLastError();
    deleteFile(tempName, tempPath);
    return failure(exists ? moveReason(error, target) : systemReason(error));
  }
  if (error != 0) {
    deleteFile(tempName, tempPath);
    return failure(systemReason(error));
  }
  return done();
}

// Reads at most maxBytes of an open disk file. The size the file claims is read straight into
// place; then whatever it holds beyond that (a file that grows meanwhile), through a small
// buffer, so that the common case never allocates more than the file.
FileStart readOpenFile(const Handle& file, uint64_t claimed, size_t maxBytes) {
  FileStart result;
  const auto failed = [&result](DWORD error) {
    result.bytes = {};
    result.outcome = ReadOutcome::Unreadable;
    result.reason = systemReason(error);
    return result;
  };
  const size_t expected = static_cast<size_t>(std::min<uint64_t>(maxBytes, claimed));
  result.bytes.resize(expected);
  const auto readSome = [&file](uint8_t* into, size_t most, DWORD& got) {
    return succeeded("ReadFile", {}, [&] {
      return ::ReadFile(file.get(), into, static_cast<DWORD>(std::min<size_t>(most, 1u << 30)),
                        &got, nullptr);
    });
  };
  size_t filled = 0;
  while (filled < result.bytes.size()) {
    DWORD got = 0;
    if (!readSome(result.bytes.data() + filled, result.bytes.size() - filled, got)) {
      return failed(::GetLastError());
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
        return failed(::GetLastError());
      }
      if (got == 0) break;
      result.bytes.insert(result.bytes.end(), more.begin(), more.begin() + got);
    }
  }
  result.outcome = ReadOutcome::Read;
  return result;
}

FileStart refusedRead(ReadOutcome outcome, std::string reason) {
  FileStart result;
  result.outcome = outcome;
  result.reason = std::move(reason);
  return result;
}

// A file that could not be opened to read, told by the error Windows left: missing, or why not.
FileStart refusedOpen() {
  const DWORD error = ::GetLastError();
  if (isNotFound(error)) return refusedRead(ReadOutcome::Missing, "no such file");
  return refusedRead(ReadOutcome::Unreadable, systemReason(error));
}

// What an opened handle to be read is, if not a regular file.
std::string notReadableReason(const Handle& file, BY_HANDLE_FILE_INFORMATION& info,
                              bool linksAllowed) {
  if (const DWORD type = ::GetFileType(file.get()); type != FILE_TYPE_DISK) {
    return notRegularReason(type);
  }
  if (!informationOf({}, file.get(), info)) return systemReason(::GetLastError());
  if (!linksAllowed && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return "a link";
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
  return {};
}

uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// mkdir -p of the parts of path that are missing. CreateDirectoryW without security attributes
// gives each the access list it inherits from its parent.
std::string makeMissingFolders(const std::wstring& path) {
  std::vector<std::wstring> missing;
  for (std::wstring part = path; !part.empty(); part = folderOf(part)) {
    const DWORD attributes = attributesOf(narrow(part), part);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return "cannot create " + narrow(part) + ": something else has its name";
      }
      break;
    }
    if (const DWORD error = ::GetLastError(); !isNotFound(error)) {
      return "cannot look at " + narrow(part) + ": " + systemReason(error);
    }
    missing.push_back(part);
    if (folderOf(part) == part) break;  // a root, which cannot be made
  }
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
    if (!succeeded("CreateDirectoryW", narrow(*part),
                   [&] { return ::CreateDirectoryW(win32Path(*part).c_str(), nullptr); })) {
      if (const DWORD error = ::GetLastError(); !isExisting(error)) {
        return "cannot create " + narrow(*part) + ": " + systemReason(error);
      }
    }
  }
  return {};
}

}  // namespace

// A copy is a handle of its own on the same open folder, so it shares the original's refusal
// to let the folder be renamed or removed.
intptr_t duplicateFolderHandle(intptr_t handle) {
  const HANDLE copy = duplicateOf(reinterpret_cast<HANDLE>(handle));
  return copy == INVALID_HANDLE_VALUE ? Folder::kNone : reinterpret_cast<intptr_t>(copy);
}

void closeFolderHandle(intptr_t handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

FolderOpening openFolder(const std::string& path) {
  FolderOpening opening;
  const std::optional<std::wstring> name = wide(path);
  if (!name) {
    opening.reason = kNotUtf8;
    return opening;
  }
  // Opening a device may do something (a serial line raises its signals).
  if (namesDevice(path)) {
    opening.reason = "it is not a folder";
    return opening;
  }
  Handle folder(holdFolder(path, *name, true));
  if (!folder.valid()) {
    opening.reason = folderReason(::GetLastError());
    return opening;
  }
  if (std::string why = heldFolderProblem(folder.get(), true); !why.empty()) {
    opening.reason = std::move(why);
    return opening;
  }
  std::string real = heldPathOf(folder.get(), *name);
  opening.folder = Folder(reinterpret_cast<intptr_t>(folder.release()), std::move(real), false);
  return opening;
}

FolderOpening openSubfolder(const Folder& folder, const std::string& name, IfMissing missing) {
  FolderOpening opening;
  if (!folder.isOpen()) {
    opening.reason = "the folder is not open";
    return opening;
  }
  if (std::string why = plainNameProblem(name); !why.empty()) {
    opening.reason = std::move(why);
    return opening;
  }
  const std::wstring path = inFolder(currentPathOf(folder), *wide(name));
  if (missing == IfMissing::Create && !succeeded("CreateDirectoryW", name, [&] {
        return ::CreateDirectoryW(win32Path(path).c_str(), nullptr);
      })) {
    if (const DWORD error = ::GetLastError(); !isExisting(error)) {
      opening.reason =
          error == ERROR_ACCESS_DENIED ? "the folder is read-only" : systemReason(error);
      return opening;
    }
  }
  if (isLinkAt(path)) {
    opening.reason = "a link";
    return opening;
  }
  if (const DWORD own = attributesOf(name, path);
      own != INVALID_FILE_ATTRIBUTES && !(own & FILE_ATTRIBUTE_DIRECTORY)) {
    opening.reason = "it is a file, not a folder";
    return opening;
  }
  Handle opened(holdFolder(name, path, false));
  if (!opened.valid()) {
    opening.reason = folderReason(::GetLastError());
    return opening;
  }
  if (std::string why = heldFolderProblem(opened.get(), false); !why.empty()) {
    opening.reason = std::move(why);
    return opening;
  }
  std::string real = heldPathOf(opened.get(), path);
  opening.folder = Folder(reinterpret_cast<intptr_t>(opened.release()), std::move(real), false);
  return opening;
}

EntryKind entryKindIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !plainNameProblem(name).empty()) return EntryKind::None;
  if (isDeviceName(name)) return EntryKind::Device;
  const std::wstring path = inFolder(currentPathOf(folder), *wide(name));
  const DWORD own = attributesOf(name, path);
  if (own == INVALID_FILE_ATTRIBUTES) return EntryKind::None;
  if (own & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Link;
  if (own & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  return EntryKind::File;
}

// POSIX also refuses a state folder of another user's, or one open to others. Windows has no
// twin as simple as a mode: a folder made here has the access list it inherits from the user's
// %LOCALAPPDATA%, which Windows makes the user's own (with SYSTEM and the administrators), so
// what is checked is that none of the program's own parts is a link or a junction that could
// lead the writes elsewhere.
FolderOpening openPrivateFolder(const std::string& path, int ownParts) {
  FolderOpening opening;
  const std::optional<std::wstring> name = wide(path);
  if (!name) {
    opening.reason = kNotUtf8;
    return opening;
  }
  std::wstring base = *name;
  while (base.size() > 1 && isSeparator(base.back()) && folderOf(base) != base) base.pop_back();
  std::vector<std::wstring> own;
  for (int k = 0;
       k < ownParts && base.find_first_of(L"/\\") != std::wstring::npos && folderOf(base) != base;
       ++k) {
    own.insert(own.begin(), leafOf(base));
    base = folderOf(base);
  }
  if (std::string why = makeMissingFolders(base); !why.empty()) {
    opening.reason = std::move(why);
    return opening;
  }
  FolderOpening top = openFolder(narrow(base));
  if (!top.folder.isOpen()) {
    opening.reason = "cannot open " + narrow(base) + ": " + top.reason;
    return opening;
  }
  // Each part is held until the next is open, so that none can be swapped for a link meanwhile.
  Handle current(duplicateOf(handleOf(top.folder)));
  top.folder = Folder();
  if (!current.valid()) {
    opening.reason = "cannot open " + narrow(base) + ": " + systemReason(::GetLastError());
    return opening;
  }
  std::wstring currentPath = finalPathOf(current.get());
  if (currentPath.empty()) currentPath = prefixedPath(base);
  std::string reached = narrow(base);
  for (const std::wstring& part : own) {
    reached += "\\" + narrow(part);
    const std::wstring next = inFolder(currentPath, part);
    if (!succeeded("CreateDirectoryW", narrow(part),
                   [&] { return ::CreateDirectoryW(win32Path(next).c_str(), nullptr); })) {
      if (const DWORD error = ::GetLastError(); !isExisting(error)) {
        opening.reason = "cannot create " + reached + ": " + systemReason(error);
        return opening;
      }
    }
    const std::string linked = reached + " is a link, and the editor follows none there";
    if (isLinkAt(next)) {
      opening.reason = linked;
      return opening;
    }
    Handle opened(holdFolder(narrow(part), next, false));
    if (!opened.valid()) {
      opening.reason =
          reached + " is not a folder the editor made (" + folderReason(::GetLastError()) + ")";
      return opening;
    }
    if (const std::string why = heldFolderProblem(opened.get(), false); !why.empty()) {
      opening.reason =
          why == "a link" ? linked : reached + " is not a folder the editor made (" + why + ")";
      return opening;
    }
    current = std::move(opened);
    currentPath = finalPathOf(current.get());
    if (currentPath.empty()) currentPath = next;
  }
  std::string real = heldPathOf(current.get(), currentPath);
  opening.folder = Folder(reinterpret_cast<intptr_t>(current.release()), std::move(real), true);
  return opening;
}

FileStart readFileIn(const Folder& folder, const std::string& name, size_t maxBytes) {
  if (!folder.isOpen()) return refusedRead(ReadOutcome::Unreadable, "the folder is not open");
  if (std::string why = plainNameProblem(name); !why.empty()) {
    return refusedRead(ReadOutcome::Unreadable, std::move(why));
  }
  const std::wstring path = inFolder(currentPathOf(folder), *wide(name));
  if (const DWORD own = attributesOf(name, path); own != INVALID_FILE_ATTRIBUTES) {
    if (own & FILE_ATTRIBUTE_REPARSE_POINT) return refusedRead(ReadOutcome::Unreadable, "a link");
    if (own & FILE_ATTRIBUTE_DIRECTORY) {
      return refusedRead(ReadOutcome::Unreadable, "it is a folder");
    }
  } else if (const DWORD error = ::GetLastError(); !isNotFound(error)) {
    return refusedRead(ReadOutcome::Unreadable, systemReason(error));
  }
  // Sharing every access, so that reading never stops another program writing, renaming or
  // removing the file; a link put in its place meanwhile is opened itself and refused below.
  Handle file(createFile(name, path, GENERIC_READ, kShareAll, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN));
  if (!file.valid()) return refusedOpen();
  BY_HANDLE_FILE_INFORMATION info{};
  if (std::string why = notReadableReason(file, info, false); !why.empty()) {
    return refusedRead(ReadOutcome::Unreadable, std::move(why));
  }
  if (reachedElsewhere(file.get(), path)) return refusedRead(ReadOutcome::Unreadable, "a link");
  return readOpenFile(file, sizeOf(info), maxBytes);
}

WriteOutcome replaceFileIn(const Folder& folder, const std::string& name,
                           std::span<const uint8_t> bytes, WriteScope scope) {
  if (!folder.isOpen()) return failure("the folder is not open");
  if (std::string why = plainNameProblem(name); !why.empty()) return failure(std::move(why));
  const std::wstring folderNow = currentPathOf(folder);
  const std::wstring path = inFolder(folderNow, *wide(name));
  bool isLink = isLinkAt(path);
  if (!isLink && scope != WriteScope::Anywhere) {
    Handle named(openToLookAt(path));
    isLink = named.valid() && reachedElsewhere(named.get(), path);
  }
  if (!isLink) return replaceAt(folderNow, name, wholeBytes(bytes), scope);
  if (scope != WriteScope::WorkingFolder) return failure("a link");
  // A link of the working folder: written through only to a file below the folder. The check
  // resolves it by path; the write then opens and holds every folder on the way from the held
  // folder without following links, so that whatever is swapped in meanwhile is refused, never
  // followed.
  Handle linked(openToLookAt(path));
  if (!linked.valid()) {
    const DWORD error = ::GetLastError();
    return failure(isNotFound(error) ? "a link to a missing file" : systemReason(error));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (std::string why = notReadableReason(linked, info, true); !why.empty()) {
    return failure(std::move(why));
  }
  const std::wstring real = finalPathOf(linked.get());
  if (real.empty()) return failure(systemReason(::GetLastError()));
  linked.close();
  if (real.size() <= folderNow.size() || !liesWithin(folderOf(real), folderNow)) {
    return failure("a link out of the folder");
  }
  std::wstring rest = real.substr(folderNow.size());
  while (!rest.empty() && isSeparator(rest.front())) rest.erase(0, 1);
  std::vector<Handle> held;
  std::wstring at = folderNow;
  for (size_t cut = rest.find_first_of(L"/\\"); cut != std::wstring::npos;
       cut = rest.find_first_of(L"/\\")) {
    const std::wstring part = rest.substr(0, cut);
    rest.erase(0, cut + 1);
    if (part.empty()) continue;
    const std::wstring next = inFolder(at, part);
    if (isLinkAt(next)) return failure("a link out of the folder");
    Handle opened(holdFolder(narrow(part), next, false));
    if (!opened.valid()) return failure(systemReason(::GetLastError()));
    if (!heldFolderProblem(opened.get(), false).empty()) return failure("a link out of the folder");
    held.push_back(std::move(opened));
    at = next;
  }
  return replaceAt(at, narrow(rest), wholeBytes(bytes), scope);
}

bool createEmptyFileIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !plainNameProblem(name).empty()) return false;
  Handle file(createFile(name, inFolder(currentPathOf(folder), *wide(name)), GENERIC_WRITE, 0,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT));
  return file.valid() && file.close();
}

bool removeFileIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !plainNameProblem(name).empty()) return false;
  const std::wstring path = inFolder(currentPathOf(folder), *wide(name));
  const DWORD own = attributesOf(name, path);
  if (own == INVALID_FILE_ATTRIBUTES) return isNotFound(::GetLastError());
  if (own & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  if (!deleteFile(name, path)) {
    return isNotFound(::GetLastError());
  }
  return true;
}

std::vector<FolderEntry> listFilesIn(const Folder& folder, std::string* whyNot) {
  std::vector<FolderEntry> found;
  std::string failed = "the folder is not open";
  if (folder.isOpen()) {
    failed = forEachEntry(
        inFolder(currentPathOf(folder), L"*"), FIND_FIRST_EX_LARGE_FETCH,
        [&](const WIN32_FIND_DATAW& entry) {
          if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            return;
          }
          std::string name = narrow(entry.cFileName);
          if (name.empty()) return;
          found.push_back(
              FolderEntry{std::move(name), fileTimeOf(entry.ftLastWriteTime),
                          (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
        });
  }
  if (whyNot != nullptr) *whyNot = std::move(failed);
  return found;
}

uint64_t currentProcessId() { return ::GetCurrentProcessId(); }

bool processIsRunning(uint64_t pid) {
  if (pid == 0 || pid > UINT32_MAX) return false;
  const HANDLE process = systemCall<HANDLE>("OpenProcess", {}, nullptr, [&] {
    return ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  });
  // Refused for any other reason (another user's process): it runs.
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  // A process that has ended stays to be opened while anyone holds a handle on it.
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return !ended;
}

ProcessStart processStartOf(uint64_t pid) {
  ProcessStart process;
  process.running = processIsRunning(pid);
  if (!process.running) return process;
  const HANDLE handle = systemCall<HANDLE>("OpenProcess", {}, nullptr, [&] {
    return ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  });
  if (handle == nullptr) return process;  // another user's: running, its start not told
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  if (succeeded("GetProcessTimes", {},
                [&] { return ::GetProcessTimes(handle, &created, &exited, &kernel, &user); })) {
    // The creation time in 100 ns steps: one process's all its life, a later one's differs.
    const uint64_t ticks =
        (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    process.start = std::to_string(ticks);
  }
  ::CloseHandle(handle);
  return process;
}

bool isReservedInFileNames(char c) {
  return std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos;
}

bool isDroppedAtEndOfFileNames(char c) { return c == '.' || c == ' '; }

FileStart readFileStart(const std::string& path, size_t maxBytes) {
  const std::optional<std::wstring> name = wide(path);
  if (!name) return refusedRead(ReadOutcome::Unreadable, kNotUtf8);
  // Devices are refused before they are opened: opening one may do something (a serial line
  // raises its signals, the console waits for typing).
  if (namesDevice(path)) {
    return refusedRead(ReadOutcome::Unreadable, "not a regular file (a device)");
  }
  if (const DWORD own = attributesOf(path, *name);
      own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_DIRECTORY)) {
    return refusedRead(ReadOutcome::Unreadable, "it is a folder");
  }
  // Sharing every access, so that reading never stops another program writing, renaming or
  // removing the file.
  Handle file(createFile(path, *name, GENERIC_READ, kShareAll, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
  if (!file.valid()) return refusedOpen();
  BY_HANDLE_FILE_INFORMATION info{};
  if (std::string why = notReadableReason(file, info, true); !why.empty()) {
    return refusedRead(ReadOutcome::Unreadable, std::move(why));
  }
  return readOpenFile(file, sizeOf(info), maxBytes);
}

WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  return replaceFileFrom(path, wholeBytes(bytes));
}

WriteOutcome replaceFileFrom(const std::string& path, const ByteSource& source) {
  const std::optional<std::wstring> name = wide(path);
  if (!name) return failure(kNotUtf8);
  if (namesDevice(path)) return failure("not a regular file (a device)");
  if (std::string why = outputNameProblem(path); !why.empty()) return failure(std::move(why));
  // The user named the file: a link there is written through to the file it names, which is
  // resolved once; from then on its folder is held.
  std::wstring target = *name;
  if (const DWORD own = attributesOf(path, target); own != INVALID_FILE_ATTRIBUTES) {
    // A link to a folder is a folder link, so this holds for both.
    if (own & FILE_ATTRIBUTE_DIRECTORY) return failure("it is a folder");
    if (own & FILE_ATTRIBUTE_REPARSE_POINT) {
      Handle file(openToLookAt(target));
      if (!file.valid()) {
        const DWORD error = ::GetLastError();
        return failure(isNotFound(error) ? "a link to a missing file" : systemReason(error));
      }
      BY_HANDLE_FILE_INFORMATION info{};
      if (std::string why = notReadableReason(file, info, true); !why.empty()) {
        return failure(std::move(why));
      }
      target = finalPathOf(file.get());
      if (target.empty()) return failure(systemReason(::GetLastError()));
    }
  } else if (const DWORD error = ::GetLastError(); !isNotFound(error)) {
    return failure(systemReason(error));
  }
  const std::wstring leaf = leafOf(target);
  if (leaf.empty()) return failure("it is a folder");
  const FolderOpening folder = openFolder(narrow(folderOf(target)));
  if (!folder.folder.isOpen()) {
    return failure(folder.reason == "no such folder" ? "its folder does not exist" : folder.reason);
  }
  return replaceAt(currentPathOf(folder.folder), narrow(leaf), source, WriteScope::Anywhere);
}

WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  return writeOutputFileFrom(path, wholeBytes(bytes));
}

namespace {

// Every byte to standard output; on failure the errno value.
int writeAllToStandardOutput(std::span<const uint8_t> bytes) {
  const int out = _fileno(stdout);
  size_t written = 0;
  while (written < bytes.size()) {
    auto chunk = static_cast<unsigned int>(std::min<size_t>(bytes.size() - written, 1u << 30));
    const int fault = injectedFault("_write", "-");
    if (fault == EINTR) continue;
    if (fault > 0) return fault;
    if (fault == kShortWrite) chunk = std::max(1u, chunk / 2);
    const int n = _write(out, bytes.data() + written, chunk);
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

WriteOutcome writeOutputFileFrom(const std::string& path, const ByteSource& source) {
  if (path == "-") {
    // Binary for the bytes, so that no "\n" of a PNG becomes "\r\n"; text again afterwards for
    // whatever else the program prints.
    std::fflush(stdout);
    const int previousMode = _setmode(_fileno(stdout), _O_BINARY);
    int error = 0;
    const std::string unmade = source([&](std::span<const uint8_t> piece) {
      if (error == 0) error = writeAllToStandardOutput(piece);
      return error == 0;
    });
    if (previousMode != -1) _setmode(_fileno(stdout), previousMode);
    if (error != 0) return failure(errnoReason(error));
    if (!unmade.empty()) return failure(unmade);
    return done();
  }
  const std::optional<std::wstring> name = wide(path);
  if (!name) return failure(kNotUtf8);
  const bool device = namesDevice(path);
  // Told before anything is opened: "a:b.png" opened as it is would be a stream of "a".
  if (!device) {
    if (std::string why = outputNameProblem(path); !why.empty()) return failure(std::move(why));
  }
  // Opened first, then examined: a device or a pipe takes the bytes as they come, and there is
  // nothing to replace.
  Handle out(
      createFile(path, *name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0));
  if (!out.valid()) {
    if (device) return failure(systemReason(::GetLastError()));
    // Missing, a folder, or not to be opened for writing as it is: the replace makes it, or
    // says why not.
    return replaceFileFrom(path, source);
  }
  if (::GetFileType(out.get()) == FILE_TYPE_DISK) {
    // A drive or volume opened as a device would be written over from its first sector.
    if (device) return failure("not a regular file (a disk)");
    // A regular file, replaced whole. Closed first, as the rename could not replace a file held
    // open; on Windows only another file can take its name meanwhile (pipes and devices have
    // names of their own), and the replace looks at whatever it finds there.
    out.close();
    return replaceFileFrom(path, source);
  }
  DWORD error = 0;
  const std::string unmade = source([&](std::span<const uint8_t> piece) {
    if (error == 0 && !writeAll(out.get(), piece, path)) error = ::GetLastError();
    return error == 0;
  });
  if (error != 0) return failure(systemReason(error));
  if (!unmade.empty()) return failure(unmade);
  if (!out.close()) return failure(systemReason(::GetLastError()));
  return done();
}

unsigned usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (DWORD_PTR bits = process; bits != 0; bits &= bits - 1) ++count;
    return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// A write past a quota fails as a full disk does; there is no signal to ignore.
void ignoreFileSizeSignal() {}

void routeConsoleOutput(const std::string& logName) {
  // A stream that already leads to a pipe or a file is the caller's choice and stays.
  const auto leadsSomewhere = [](DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = ::GetFileType(handle);
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
  };
  const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
  const bool errors = leadsSomewhere(STD_ERROR_HANDLE);
  if (output && errors) return;
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!errors) std::freopen("CONOUT$", "w", stderr);
    return;
  }
  // Started from a menu or a file manager: the lines are kept where the user's state is, in the
  // private folder the recoveries lie in too. The log is made empty, then both streams append.
  const StateFolder state = userStateFolder();
  if (state.path.empty()) return;
  const std::string folderPath = state.path + "\\brimstack-editor";
  if (!openPrivateFolder(folderPath, 1).folder.isOpen()) return;
  const std::optional<std::wstring> log = wide(folderPath + "\\" + logName);
  if (!log) return;
  const HANDLE made = systemCall<HANDLE>("CreateFileW", logName, INVALID_HANDLE_VALUE, [&] {
    return ::CreateFileW(log->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  if (made == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(made);
  if (!output) _wfreopen(log->c_str(), L"a", stdout);
  if (!errors) _wfreopen(log->c_str(), L"a", stderr);
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Should Windows not split it (out of memory), the code page's arguments are still better
  // than none.
  if (words == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(narrow(words[i]));
  ::LocalFree(words);
  return arguments;
}

bool isSameFile(const std::string& first, const std::string& second) {
  const std::optional<std::wstring> a = wide(first);
  const std::optional<std::wstring> b = wide(second);
  if (!a || !b || namesDevice(first) || namesDevice(second)) return false;
  Handle fileA(openToLookAt(*a));
  Handle fileB(openToLookAt(*b));
  BY_HANDLE_FILE_INFORMATION infoA{};
  BY_HANDLE_FILE_INFORMATION infoB{};
  return fileA.valid() && fileB.valid() && informationOf(first, fileA.get(), infoA) &&
         informationOf(second, fileB.get(), infoB) &&
         infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
         infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

std::string realPathOf(const std::string& path) {
  const std::optional<std::wstring> name = wide(path);
  if (!name || namesDevice(path)) return {};
  DWORD error = 0;
  return narrow(plainPath(finalPathOf(*name, error)));
}

// std::filesystem on this system keeps file times to the second only; the handle's times tick in
// 100 ns.
std::optional<FileTime> modificationTimeOf(const std::string& path, std::string* whyNot) {
  if (whyNot != nullptr) whyNot->clear();
  const std::optional<std::wstring> name = wide(path);
  if (!name || namesDevice(path)) return std::nullopt;
  Handle file(openToLookAt(*name));
  FILETIME written{};
  if (!file.valid() || !succeeded("GetFileTime", path, [&] {
        return ::GetFileTime(file.get(), nullptr, nullptr, &written);
      })) {
    const DWORD error = ::GetLastError();
    if (whyNot != nullptr && !isNotFound(error)) *whyNot = systemReason(error);
    return std::nullopt;
  }
  return fileTimeOf(written);
}

namespace {

// An environment variable as UTF-16; nothing when it is unset or empty.
std::optional<std::wstring> environmentVariable(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

// "C:\..." or "\\server\share\...": a relative one would put files wherever the program
// happens to run.
bool isAbsoluteFolder(std::wstring_view value) {
  return (value.size() >= 3 && value[1] == L':' && isSeparator(value[2])) ||
         (value.size() >= 2 && isSeparator(value[0]) && isSeparator(value[1]));
}

}  // namespace

StateFolder userStateFolder() {
  constexpr const char* kNone = "LOCALAPPDATA is not set to an absolute path";
  const std::optional<std::wstring> value = environmentVariable(L"LOCALAPPDATA");
  if (!value || !isAbsoluteFolder(*value)) return StateFolder{{}, kNone};
  return StateFolder{narrow(*value), {}};
}

HomeFolder userHomeFolder() {
  const std::optional<std::wstring> value = environmentVariable(L"USERPROFILE");
  if (!value) return HomeFolder{{}, "USERPROFILE is not set"};
  if (!isAbsoluteFolder(*value)) {
    return HomeFolder{{}, "USERPROFILE is not an absolute path (" + narrow(*value) + ")"};
  }
  return HomeFolder{narrow(*value), {}};
}

std::filesystem::path executablePath(const char*) {
  // Windows names the program's own file, whatever argv[0] says; a longer name than the buffer
  // is asked again with a larger one.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return pathFromUtf8(narrow(plainPath(name)));
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

ConfigFolder userConfigFolder() {
  const std::optional<std::wstring> value = environmentVariable(L"APPDATA");
  if (!value || !isAbsoluteFolder(*value)) {
    return ConfigFolder{{}, "APPDATA is not set to an absolute path"};
  }
  return ConfigFolder{narrow(*value), {}};
}

}  // namespace brimstack
