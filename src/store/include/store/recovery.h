// Recovery files: the unsaved state of a level, kept outside the working folder (in the user's
// state folder) so that quitting, a crash or a dropped level never loses work. Each run of the
// editor keeps its own recovery of a level and removes only its own; work kept by an earlier run
// stays until the user brings it back (Ctrl+R, `brimstack-level recover`) or drops it. Open
// marks tell a second editor that a level is open in a first.
#ifndef BRIMSTACK_STORE_RECOVERY_H
#define BRIMSTACK_STORE_RECOVERY_H

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "store/recovery_format.h"

namespace brimstack {

// The folder that holds the recoveries: $XDG_STATE_HOME/brimstack-editor/recovery, or
// $HOME/.local/state/brimstack-editor/recovery when XDG_STATE_HOME is unset or not an absolute
// path; on Windows %LOCALAPPDATA%\brimstack-editor\recovery. Empty when none gives a place.
// It is made private to the user (0700); one that is a link, is another user's or is open to
// others is refused, and nothing in it is followed.
//
// In it, the work a run keeps of a level is "<folder>-<level>-<pid>-<start>.kept", <folder> and
// <level> being the 64-bit FNV-1a digests (16 lower-case hex digits) of the working folder's real
// path and of the level file's name, <pid> and <start> the run's process id and start time in
// milliseconds: short, whatever the level's name. The file itself names its working folder, its
// level and its run, then holds the level file's bytes (recovery_format.h). A level open in a
// run is marked by "<folder>-<level>-<pid>-<start>.open", of the same form without bytes.
// Recoveries of earlier versions ("<folder>-LEVEL01.RVL", the level file's bytes, beside a
// "<folder>.folder" file naming the folder) are still found, brought back and dropped.
std::string recoveryFolder();

// This process, starting now.
RecoveryRun startRecoveryRun();

// One kept recovery.
struct KeptWork {
  std::string name;       // its file in the recovery folder
  std::string levelFile;  // "LEVEL01.RVL"
  FileTime written;       // its file's time of last change
  uint64_t bytes = 0;     // its file's size
  RecoveryRun run;        // who wrote it
  // Why the file cannot be taken as a sound recovery ("cut short"), empty when it can. Damaged
  // ones are listed with the rest, so that a number means the same recovery to every command.
  std::string damage;
};

// The kept recoveries of the working folder whose real path is working, damaged ones included: of
// one level, or of all when levelFile is empty; by level file name, newest first within a level.
// In a listing of all, a damaged one's level is told by its name's digest from the other
// recoveries and the working folder's files; one whose level none gives has levelFile empty.
// reason says why the store could not be read (no state folder, a recovery folder refused),
// empty when it could.
struct KeptWorkList {
  std::vector<KeptWork> kept;
  std::string reason;
};
KeptWorkList listKeptWork(const std::string& working, const std::string& levelFile = {});

// The kept work of levelFile that no running program is keeping, as run sees it: from runs that
// ended (crashed, killed, or quit with work unsaved) and from earlier versions; newest first,
// damaged ones included. A run has ended when no process of its id runs, or when the one that
// does started at another time than the run's record says (the id was handed out again); a run
// of run's own process id that is not run ended before it. A record that does not tell its
// process's start (an earlier version's) is taken as running while a process of its id runs.
std::vector<KeptWork> keptWorkOfEndedRuns(const std::string& working, const RecoveryRun& run,
                                          const std::string& levelFile);

// The level file bytes a recovery holds, read through the recovery folder (a regular file of the
// user's own, never a link) and checked to be of this working folder and level. A record whose
// name and contents disagree on its run gives its bytes all the same; one cut short, or not a
// recovery at all, holds none.
struct KeptBytes {
  bool read = false;
  FileBytes bytes;
  std::string reason;  // why not, when not read
};
KeptBytes readKeptWork(const std::string& working, const KeptWork& kept);

// Writes the bytes as run's recovery of levelFile (a file name in the working folder, such as
// "LEVEL01.RVL"), atomically, as a save does, creating the recovery folder when missing. Nothing
// is written into the working folder. A name with a character no file name may hold
// (isReservedInFileNames: a "/" or "\" everywhere) is refused.
WriteOutcome writeRecovery(const std::string& working, const RecoveryRun& run,
                           const std::string& levelFile, std::span<const uint8_t> bytes);

// Removes run's own recovery of levelFile, if there is one; never another run's.
void removeRecovery(const std::string& working, const RecoveryRun& run,
                    const std::string& levelFile);

// Keeps bytes as a recovery of their own beside run's: the state something is about to replace
// (Ctrl+R keeps the level before it brings kept work in, `recover` the file it writes over). It
// is named for run's process under a start time that no file of the store has, later than run's,
// so it is written over nothing, and run's own recovery goes on as it was. That recovery's run
// has ended for every later look, run's own included, so it is kept work like any other.
struct KeptCopy {
  WriteOutcome outcome;
  std::string name;  // its file in the recovery folder, when written
};
KeptCopy keepCopy(const std::string& working, const RecoveryRun& run, const std::string& levelFile,
                  std::span<const uint8_t> bytes);

// Removes a kept recovery on purpose (`recover --drop`): the one command that removes a recovery
// it did not make.
WriteOutcome dropKeptWork(const std::string& working, const KeptWork& kept);

// Marks levelFile open in run, and takes the mark away again. A mark that cannot be written
// only means a second editor is not told; it is not an error the user must act on.
void markLevelOpen(const std::string& working, const RecoveryRun& run,
                   const std::string& levelFile);
void unmarkLevelOpen(const std::string& working, const RecoveryRun& run,
                     const std::string& levelFile);
// The process ids of the other running programs that have levelFile open. Marks of runs that
// have ended (as keptWorkOfEndedRuns tells) are stale: ignored, and removed.
std::vector<uint64_t> otherEditorsWithLevelOpen(const std::string& working, const RecoveryRun& run,
                                                const std::string& levelFile);

// What `recover` did.
struct RecoverOutcome {
  bool recovered = false;
  // Why not, when not. When recovered: what became of the file it replaced, and, for a damaged
  // recovery taken with force, what is wrong with it.
  std::string reason;
};

// Says what is wrong with a level file's bytes for the editor's reader, or nothing when they
// are a sound level.
using LevelJudge = std::function<std::string(std::span<const uint8_t>)>;

// Brings the pick-th newest recovery of levelFile (1: the newest, as listKeptWork numbers them)
// into the level file of the working folder, atomically, as a save does. What it replaces is kept
// first as a recovery of its own (keepCopy), the newest, so that recovering again gives the file
// back; the recovery taken stays: in no order of failures is any version lost. A recovery the
// judge finds damaged is refused unless force; one that holds no level bytes cannot be taken.
struct RecoverRequest {
  std::string levelFile;
  size_t pick = 1;
  bool force = false;
};
RecoverOutcome recoverLevel(const Folder& working, const RecoveryRun& run,
                            const RecoverRequest& request, const LevelJudge& judge);

}  // namespace brimstack

#endif
