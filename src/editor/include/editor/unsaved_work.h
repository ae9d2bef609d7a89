// Unsaved work: whether the level in memory differs from its file, and the recovery file that
// keeps it outside the working folder (after a quiet spell, and whenever the level is about to
// be dropped), so that quitting, a crash or a slip of F9 never loses an afternoon's work.
#ifndef BRIMSTACK_EDITOR_UNSAVED_WORK_H
#define BRIMSTACK_EDITOR_UNSAVED_WORK_H

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "store/recovery.h"

namespace brimstack {

struct Editor;

// How long the level must stay unchanged before its unsaved state is written.
constexpr uint64_t kQuietMsBeforeKeeping = 2000;

struct UnsavedWork {
  // This run of the editor: the recoveries it writes are its own, and only those it removes.
  RecoveryRun run;
  // The level file this run has marked open (so that a second editor is told), if any.
  std::string openLevelFile;
  // The level's file bytes as it was loaded, created or last saved.
  FileBytes baseline;
  // An edit was made since the recovery was last brought up to date, at this time.
  bool editPending = false;
  uint64_t lastEditMs = 0;
  // Grows by one at every edit of the level (noteEdit), so that a watcher of the level, such as
  // the window's title, can tell at no cost that nothing was edited since it last looked.
  uint64_t edits = 0;
  // A recovery of this level was written in this run (and may be removed again).
  bool keptThisRun = false;
  // Recoveries of this level that this run brought in with Ctrl+R, or made of its own state
  // before one, with the level bytes they hold: the next Ctrl+R offers none of them again, and a
  // state one of them holds is not kept twice.
  struct Handled {
    std::string name;
    FileBytes bytes;
  };
  std::vector<Handled> handled;
  // A recovery write that failed has been told; told again only after one works.
  bool keepProblemTold = false;
  // The line on the recovery-notice row (status_panel.h): how to bring kept work back, or why the
  // unsaved work could not be kept; empty when none is shown.
  std::string notice;
};

// A level was just loaded or created: it is its own baseline, with nothing pending.
void startLevelBaseline(Editor& editor);
// A level was chosen (start-up, F9, F8): it is marked open in this run (the level before it no
// longer is). When work of an ended run is kept that the level as loaded does not hold, says so:
// one console line, and on the notice row how to bring it back. That the run ended with it
// unsaved is what tells, never the files' times, which a clock set back puts out of order. When
// another editor has the level open, says so on the console and on the additions' row.
void levelChosen(Editor& editor);
// An edit ran in this poll (the quiet spell starts again).
void noteEdit(Editor& editor);
// Every poll: writes the recovery once the level has been quiet long enough after an edit.
void keepWorkIfQuiet(Editor& editor);
// Before the level is dropped (the program ends, or F9 or F8 replace it): writes the recovery now
// if the level differs from its baseline.
void keepUnsavedWork(Editor& editor);
// The program ends: the work is kept, and the level is no longer marked open.
void keepWorkAndLeave(Editor& editor);
// F5 worked: the file holds the level, so this run's recovery goes and the saved bytes are the
// baseline. Recoveries of other runs stay.
void levelSaved(Editor& editor);
// Ctrl+R: this run's unsaved state is first kept as a recovery of its own (unless a file holds it
// already), then the newest work of an ended run kept for this level replaces the level, as one
// undo step; the recovery it came from stays where it is. A damaged one is passed over for the
// next good one, and so is one this run brought before: a second Ctrl+R brings the next newest.
// Told on the additions' row, also when there is none.
void bringBackKeptWork(Editor& editor);

}  // namespace brimstack

#endif
