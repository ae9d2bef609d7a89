// Recovery files: the unsaved state of a level, kept outside the working folder (in the user's
// state folder) so that quitting, a crash or a dropped level never loses work. The editor writes
// them; `brimstack-level recover` brings one back. A working folder's recoveries are named by a
// digest of its real path, so that levels of the same name in two folders never collide.
#ifndef BRIMSTACK_LEVEL_RECOVERY_H
#define BRIMSTACK_LEVEL_RECOVERY_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "level/file_io.h"

namespace brimstack {

// The folder that holds the recoveries: $XDG_STATE_HOME/brimstack-editor/recovery, or
// $HOME/.local/state/brimstack-editor/recovery when XDG_STATE_HOME is unset or not an absolute
// path; on Windows %LOCALAPPDATA%\brimstack-editor\recovery. Empty when none gives a place (no
// HOME, or one that is not an absolute path; no absolute LOCALAPPDATA). Not created here. In it
// the recovery of LEVEL01.RVL is "<digest>-LEVEL01.RVL", the digest being the 64-bit FNV-1a of
// the working folder's real path as 16 lower-case hex digits, and "<digest>.folder" holds that
// real path, which tells whose a recovery is.
std::string recoveryFolder();

// One kept recovery.
struct RecoveryFile {
  std::string path;           // the recovery file itself
  std::string workingFolder;  // the real path of the folder its level lives in
  std::string levelFile;      // "LEVEL01.RVL"
  int64_t modifiedSeconds = 0;  // its time of last change, seconds since the epoch
};

// Writes the bytes as the recovery of levelFile (a file name in the working folder, such as
// "LEVEL01.RVL"), atomically, as a save does, creating the recovery folder (private to the user:
// mode 0700 on POSIX) when missing. Nothing is written into the working folder. A name with a
// character no file name may hold (isReservedInFileNames: a "/" or "\" everywhere), or ending in
// ".previous" (the name of recoverLevel's copy), is refused.
WriteOutcome writeRecovery(const std::string& levelFile, std::span<const uint8_t> bytes);

// Removes the recovery of levelFile, if there is one.
void removeRecovery(const std::string& levelFile);

// The recovery of levelFile in the working folder, if one is kept. One whose digest belongs to
// another folder (its .folder file names that folder) is not.
std::optional<RecoveryFile> findRecovery(const std::string& levelFile);

// True when a recovery of levelFile is kept and is not older than the level file itself (or the
// level file is missing): the state the editor tells the user about.
bool recoveryIsNewerThanLevel(const std::string& levelFile);

// Every recovery kept for the working folder, by level file name.
std::vector<RecoveryFile> listRecoveries();

// What `recover` did.
struct RecoverOutcome {
  bool recovered = false;
  // Why not, in the file layer's words, when not. When recovered, empty, or a note that the file
  // it replaced was kept under another name than the recovery's (and where).
  std::string reason;
};

// Writes the recovery of levelFile over the level file, atomically (as a save does, within the
// working folder), and keeps what it replaced as the level's recovery in its place, so that a
// restore loses nothing either: recovering twice gives back the file as it was. In no order of
// failures is either version lost. With no level file there is nothing to keep: the recovery is
// then removed once the level file holds it. A recover that was stopped halfway is finished (or
// refused with the reason) by the next one.
RecoverOutcome recoverLevel(const std::string& levelFile);

}  // namespace brimstack

#endif
