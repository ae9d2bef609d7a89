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
// path. Empty when neither gives a place (no HOME). Not created here.
std::string recoveryFolder();

// One kept recovery.
struct RecoveryFile {
  std::string path;           // the recovery file itself
  std::string workingFolder;  // the real path of the folder its level lives in
  std::string levelFile;      // "LEVEL01.RVL"
  int64_t modifiedSeconds = 0;  // its time of last change, seconds since the epoch
};

// Writes the bytes as the recovery of levelFile (a file name in the working folder, such as
// "LEVEL01.RVL"), atomically, as a save does, creating the recovery folder (mode 0700) when
// missing. Nothing is written into the working folder.
WriteOutcome writeRecovery(const std::string& levelFile, std::span<const uint8_t> bytes);

// Removes the recovery of levelFile, if there is one.
void removeRecovery(const std::string& levelFile);

// The recovery of levelFile in the working folder, if one is kept.
std::optional<RecoveryFile> findRecovery(const std::string& levelFile);

// True when a recovery of levelFile is kept and is newer than the level file itself (or the
// level file is missing): the state the editor would tell the user about.
bool recoveryIsNewerThanLevel(const std::string& levelFile);

// Every recovery kept for the working folder, by level file name.
std::vector<RecoveryFile> listRecoveries();

// What `recover` did.
struct RecoverOutcome {
  bool recovered = false;
  std::string reason;  // why not, in the file layer's words, when not
};

// Writes the recovery of levelFile over the level file, atomically (as a save does, within the
// working folder), and keeps what it replaced as the level's recovery in its place, so that a
// restore loses nothing either: recovering twice gives back the file as it was. In no order of
// failures is either version lost.
RecoverOutcome recoverLevel(const std::string& levelFile);

}  // namespace brimstack

#endif
