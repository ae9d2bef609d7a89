// Keeping unsaved work in this run's recovery files, telling of work kept by earlier runs and of
// other editors on the same level, and bringing kept work back with Ctrl+R.
#include "editor/unsaved_work.h"

#include "editor/editor.h"
#include "editor/level_overview.h"
#include "editor/status_panel.h"
#include "level/level_file.h"
#include "level/recovery.h"

namespace brimstack {

namespace {

std::string fileOf(const Editor& editor) { return levelFileName(editor.state.levelName); }
const std::string& workingOf(const Editor& editor) { return editor.state.workingFolder.path(); }

void showNotice(Editor& editor, std::string text) {
  editor.state.unsaved.notice = std::move(text);
  drawNoticeLine(editor.screen(), kRecoveryNoticeRow, editor.state.unsaved.notice);
}

// Marks the chosen level open in this run, and the one before it no longer.
void moveOpenMark(Editor& editor, const std::string& file) {
  UnsavedWork& work = editor.state.unsaved;
  if (work.openLevelFile == file) return;
  if (!work.openLevelFile.empty()) unmarkLevelOpen(workingOf(editor), work.run, work.openLevelFile);
  markLevelOpen(workingOf(editor), work.run, file);
  work.openLevelFile = file;
}

}  // namespace

void startLevelBaseline(Editor& editor) {
  UnsavedWork& work = editor.state.unsaved;
  work.baseline = levelFileBytes(editor.grid);
  work.editPending = false;
  work.keptThisRun = false;
  work.notice.clear();
}

void levelChosen(Editor& editor) {
  const std::string file = fileOf(editor);
  const std::string& working = workingOf(editor);
  moveOpenMark(editor, file);

  std::string addition;
  const std::vector<uint64_t> others =
      otherEditorsWithLevelOpen(working, editor.state.unsaved.run, file);
  if (!others.empty()) {
    const std::string pid = std::to_string(others.front());
    editor.platform.reportProblem(file + " is open in another editor too (process " + pid +
                                  "); each keeps its own unsaved work");
    addition = file + " is open in another editor (" + pid + ")";
  }
  if (addition.empty()) addition = editor.state.resourcesNotice;
  if (addition.empty()) addition = doorsNeedingALookNotice(editor.grid);
  showAdditionsNotice(editor, addition);

  const std::vector<KeptWork> kept = keptWorkOfEndedRuns(working, editor.state.unsaved.run, file);
  if (kept.empty() || !isNewerThanLevel(kept.front())) return;
  editor.platform.reportProblem("unsaved work of " + file +
                                " is kept from before; Ctrl+R or brimstack-level recover " + file +
                                " brings it back");
  showNotice(editor, "kept work: Ctrl+R brings " + file + " back");
}

void noteEdit(Editor& editor) {
  editor.state.unsaved.editPending = true;
  editor.state.unsaved.lastEditMs = editor.platform.nowMs();
  if (editor.state.additionsNoticeGoesWithNextEdit) showAdditionsNotice(editor, {});
}

void keepWorkIfQuiet(Editor& editor) {
  const UnsavedWork& work = editor.state.unsaved;
  if (!work.editPending || editor.platform.nowMs() - work.lastEditMs < kQuietMsBeforeKeeping) {
    return;
  }
  keepUnsavedWork(editor);
}

void keepUnsavedWork(Editor& editor) {
  UnsavedWork& work = editor.state.unsaved;
  work.editPending = false;
  const std::vector<uint8_t> bytes = levelFileBytes(editor.grid);
  const std::string file = fileOf(editor);
  if (bytes == work.baseline) {
    // Back as it was (undone, or saved): this run's recovery no longer holds news. Work other
    // runs kept is theirs to keep.
    if (work.keptThisRun) removeRecovery(workingOf(editor), work.run, file);
    work.keptThisRun = false;
    return;
  }
  const WriteOutcome kept = writeRecovery(workingOf(editor), work.run, file, bytes);
  if (kept) {
    work.keptThisRun = true;
    work.keepProblemTold = false;
  } else if (!work.keepProblemTold) {
    // Told as a failed save is: on the console and on the notice row, where it stays until the
    // level is saved or changed.
    const std::string problem = "cannot keep the unsaved work of " + file + ": " + kept.reason;
    editor.platform.reportProblem(problem);
    showNotice(editor, problem);
    work.keepProblemTold = true;
  }
}

void keepWorkAndLeave(Editor& editor) {
  keepUnsavedWork(editor);
  UnsavedWork& work = editor.state.unsaved;
  if (!work.openLevelFile.empty()) {
    unmarkLevelOpen(workingOf(editor), work.run, work.openLevelFile);
    work.openLevelFile.clear();
  }
}

void levelSaved(Editor& editor) {
  UnsavedWork& work = editor.state.unsaved;
  removeRecovery(workingOf(editor), work.run, fileOf(editor));
  work.baseline = levelFileBytes(editor.grid);
  work.editPending = false;
  work.keptThisRun = false;
  if (!work.notice.empty()) showNotice(editor, {});
}

void bringBackKeptWork(Editor& editor) {
  const std::string file = fileOf(editor);
  const std::string& working = workingOf(editor);
  const std::vector<KeptWork> kept = keptWorkOfEndedRuns(working, editor.state.unsaved.run, file);
  if (kept.empty()) {
    showAdditionsNotice(editor, "no kept work of " + file);
    return;
  }
  const KeptBytes bytes = readKeptWork(working, kept.front());
  std::string problem = bytes.read ? levelFileDamage(bytes.bytes) : bytes.reason;
  if (!problem.empty()) {
    editor.platform.reportProblem("cannot bring back the kept work of " + file + ": " + problem +
                                  "; brimstack-level recover --force " + file + " takes it");
    showAdditionsNotice(editor, "kept work of " + file + " is damaged");
    return;
  }
  // One undo step: Ctrl+Z gives the level as it was, its size and header included.
  LevelGrid& grid = editor.grid;
  EditHistory& history = editor.state.history;
  history.begin(EditAct::Replace, grid);
  history.noteShape(grid);
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) history.noteCell(grid, h, v);
  }
  // A level whose file could not be read stays marked so: F5 still leaves that file alone.
  const bool refused = grid.fileRefused;
  readLevelBytes(grid, bytes.bytes);
  clearGridOutside(grid, grid.mapH, grid.mapV);
  grid.fileRefused = refused;
  history.end(grid);

  // The work is this run's now: a good F5 removes it, as it removes any of this run's.
  UnsavedWork& work = editor.state.unsaved;
  if (const WriteOutcome adopted = adoptKeptWork(working, kept.front(), work.run); adopted) {
    work.keptThisRun = true;
  } else {
    editor.platform.reportProblem("the kept work of " + file +
                                  " stays where it was: " + adopted.reason);
  }
  noteEdit(editor);
  if (!work.notice.empty() && !work.keepProblemTold) showNotice(editor, {});
  showAdditionsNotice(editor, "kept work of " + file + " brought back");
}

}  // namespace brimstack
