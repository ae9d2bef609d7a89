// What the file layer's two implementations (file_io_posix.cpp, file_io_windows.cpp) give the
// recovery store beyond file_io.h, and what they share (file_io_shared.cpp): real paths, file
// times, the user's state folder, the processes that own recoveries, the test seam's hook and the
// temporary files' names, so that the store is one file for both systems. For the store and the
// file layer's own tests; the editor and the tool go through the store.
#ifndef BRIMSTACK_FILES_FILE_SYSTEM_H
#define BRIMSTACK_FILES_FILE_SYSTEM_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_io.h"

namespace brimstack {

// The real path of an existing file or folder (absolute, links followed, and on Windows in the
// case the disk holds it); empty when there is none.
std::string realPathOf(const std::string& path);

// The time of last change of whatever path names (links followed), if it exists. When nothing
// comes back although something may be there (the look itself failed), whyNot (when given) says
// why; it is set empty when there is nothing.
std::optional<FileTime> modificationTimeOf(const std::string& path, std::string* whyNot = nullptr);

// The user's folder for the state programs keep: $XDG_STATE_HOME, or $HOME/.local/state, on
// POSIX; %LOCALAPPDATA% on Windows. Empty path when none is set to an absolute path, and then
// whyNone says so in words.
struct StateFolder {
  std::string path;
  std::string whyNone;
};
StateFolder userStateFolder();

// Whether a process of this id runs, and when it started in the system's own terms: text that
// is the same for one process all its life and differs for a later process given the same id
// (on Linux the boot's id and the clock tick of the start, on Windows the creation time). start
// is empty when it cannot be told (another user's process on Windows, no /proc), and then
// nothing may be concluded from it.
struct ProcessStart {
  bool running = false;
  std::string start;
};
ProcessStart processStartOf(uint64_t pid);

// A folder's handle (descriptor or HANDLE) duplicated, kNone when the system gives none; and
// closed. Folder's copy and end, per system.
intptr_t duplicateFolderHandle(intptr_t handle);
void closeFolderHandle(intptr_t handle);

// The test seam of file_faults.h, for the twins: called before each system call that may fail,
// with the call's name and the file it concerns. Returns the error that call must fail with
// (an errno value; EINTR means "interrupted, try again"), kShortWrite for a write that must
// write only half, or 0 to make the call.
constexpr int kShortWrite = -1;
int injectedFault(std::string_view call, std::string_view name);

// Why name cannot be the name of an entry in a held folder itself (empty when it can): it is
// empty, "." or "..", or holds a path separator (/ or \, on every system) or a NUL, so that it
// would be the folder, its parent, a path below or beside it, or be cut short to another name.
// Every call of the file layer that takes a name in a folder refuses such a name before it looks.
std::string entryNameProblem(std::string_view name);

// Temporary files of replaceFile are named ".brim-<pid>-<attempt>.tmp": short, so that any name
// the file system takes for a level can also be saved, and recognisably ours.
std::string temporaryName(uint64_t pid, int attempt);
// The pid in a name of that form, or 0 when the name is not of that form.
uint64_t temporaryOwner(std::string_view name);

}  // namespace brimstack

#endif
