// What the file layer's two implementations (file_io_posix.cpp, file_io_windows.cpp) give the
// rest of brim_level beyond file_io.h, and what they share (file_io_shared.cpp): real paths,
// renames, private folders, file times and the user's state folder, so that the recovery store
// is one file for both systems. For brim_level's own sources only.
#ifndef BRIMSTACK_LEVEL_FILE_SYSTEM_H
#define BRIMSTACK_LEVEL_FILE_SYSTEM_H

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level/file_io.h"

namespace brimstack {

// Our strings hold paths as UTF-8 on every system; std::filesystem would read a plain char
// string in the Windows code page, so paths cross over as UTF-8 explicitly.
std::filesystem::path pathOf(const std::string& utf8);
std::string textOf(const std::filesystem::path& path);

// The real path of an existing file or folder (absolute, links followed, and on Windows in the
// case the disk holds it); empty when there is none.
std::string realPathOf(const std::string& path);

// Renames from over to in one step, so that to holds either its old file or from's whatever
// fails, and makes the rename durable. The reason is in the file layer's words.
WriteOutcome moveOver(const std::string& from, const std::string& to);

// Makes a removal or rename in the folder durable; nothing to do where the system journals it.
void syncFolder(const std::string& folder);

// Creates one folder that only the user may enter (mode 0700 on POSIX; on Windows it inherits
// the user's own folder's access list). An existing folder of that name counts as made. Empty
// when done, else why not.
std::string makePrivateFolder(const std::string& path);

// A file's time of last change, to the finest tick the system keeps; ordered.
struct FileTime {
  int64_t seconds = 0;      // since 1970-01-01 UTC
  int64_t nanoseconds = 0;  // 0 to 999999999
  auto operator<=>(const FileTime&) const = default;
};

// The time of last change of whatever path names (links followed), if it exists.
std::optional<FileTime> modificationTimeOf(const std::string& path);

// Gives to the time of last change (and, where kept, of last access) of from, so that a copy
// shows when its contents were last changed rather than when it was made. Best effort.
void copyModificationTime(const std::string& from, const std::string& to);

// The user's folder for the state programs keep: $XDG_STATE_HOME, or $HOME/.local/state, on
// POSIX; %LOCALAPPDATA% on Windows. Empty path when none is set to an absolute path, and then
// whyNone says so in words.
struct StateFolder {
  std::string path;
  std::string whyNone;
};
StateFolder userStateFolder();

// Temporary files of replaceFile are named ".brim-<pid>-<attempt>.tmp": short, so that any name
// the file system takes for a level can also be saved, and recognisably ours.
std::string temporaryName(uint64_t pid, int attempt);
// The pid in a name of that form, or 0 when the name is not of that form.
uint64_t temporaryOwner(std::string_view name);

}  // namespace brimstack

#endif
