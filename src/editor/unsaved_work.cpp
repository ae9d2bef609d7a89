// Keeping unsaved work in this run's recovery files, telling of work kept by earlier runs and of
// other editors on the same level, and bringing kept work back with Ctrl+R.
#include "editor/unsaved_work.h"

#include <algorithm>
#include <optional>

#include "editor/editor.h"
#include "editor/level_overview.h"
#include "editor/status_panel.h"
#include "level/level_file.h"
#include "store/recovery.h"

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
  work.handled.clear();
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

  // Work an ended run kept is news unless the level as loaded holds it already (it was saved,
  // or brought back and saved); one that cannot be read is told rather than missed.
  const std::vector<KeptWork> kept = keptWorkOfEndedRuns(working, editor.state.unsaved.run, file);
  const bool news = std::any_of(kept.begin(), kept.end(), [&](const KeptWork& work) {
    const KeptBytes bytes = readKeptWork(working, work);
    return !bytes.read ||
           !std::equal(bytes.bytes.begin(), bytes.bytes.end(),
                       editor.state.unsaved.baseline.begin(), editor.state.unsaved.baseline.end());
  });
  if (!news) return;
  editor.platform.reportProblem("unsaved work of " + file +
                                " is kept from before; Ctrl+R or brimstack-level recover " + file +
                                " brings it back");
  showNotice(editor, "kept work: Ctrl+R brings " + file + " back");
}

void noteEdit(Editor& editor) {
  editor.state.unsaved.editPending = true;
  editor.state.unsaved.lastEditMs = editor.platform.nowMs();
  ++editor.state.unsaved.edits;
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
  const FileBytes bytes = levelFileBytes(editor.grid);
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

namespace {

// The kept work Ctrl+R brings, and the damaged one it passed over to get there.
struct KeptChoice {
  std::optional<KeptWork> chosen;
  FileBytes bytes;
  std::optional<KeptWork> damaged;
  std::string damage;
  bool damagedHoldsBytes = false;
};

KeptChoice chooseKeptWork(const Editor& editor, const FileBytes& state) {
  const UnsavedWork& work = editor.state.unsaved;
  KeptChoice choice;
  const std::vector<KeptWork> ended =
      keptWorkOfEndedRuns(workingOf(editor), work.run, fileOf(editor));
  for (const KeptWork& kept : ended) {
    if (std::any_of(work.handled.begin(), work.handled.end(),
                    [&](const UnsavedWork::Handled& h) { return h.name == kept.name; })) {
      continue;
    }
    KeptBytes bytes = readKeptWork(workingOf(editor), kept);
    std::string problem = bytes.read ? levelFileDamage(bytes.bytes) : bytes.reason;
    if (problem.empty()) problem = kept.damage;
    if (!problem.empty()) {
      if (!choice.damaged) {
        choice.damaged = kept;
        choice.damage = problem;
        choice.damagedHoldsBytes = bytes.read;
      }
      continue;
    }
    // The level holds it already: bringing it would change nothing.
    if (std::equal(bytes.bytes.begin(), bytes.bytes.end(), state.begin(), state.end())) continue;
    choice.chosen = kept;
    choice.bytes = std::move(bytes.bytes);
    break;
  }
  return choice;
}

// Its number as `brimstack-level recover --list` and --pick count them.
size_t listNumberOf(const Editor& editor, const KeptWork& kept) {
  const std::vector<KeptWork> all = listKeptWork(workingOf(editor), fileOf(editor)).kept;
  for (size_t k = 0; k < all.size(); ++k) {
    if (all[k].name == kept.name) return k + 1;
  }
  return 0;
}

}  // namespace

void bringBackKeptWork(Editor& editor) {
  const std::string file = fileOf(editor);
  const std::string& working = workingOf(editor);
  UnsavedWork& work = editor.state.unsaved;
  const FileBytes state = levelFileBytes(editor.grid);
  const KeptChoice choice = chooseKeptWork(editor, state);

  std::string skipped;  // the damaged one passed over, for the console
  size_t damagedNumber = 0;
  if (choice.damaged) {
    damagedNumber = listNumberOf(editor, *choice.damaged);
    const std::string pick = " --pick " + std::to_string(damagedNumber) + " " + file;
    skipped = "kept work " + std::to_string(damagedNumber) + " of " + file + " is damaged (" +
              choice.damage + "); " +
              (choice.damagedHoldsBytes ? "brimstack-level recover --force" + pick + " takes it"
                                        : "it holds no level to take; brimstack-level recover "
                                          "--drop" +
                                              pick + " drops it");
  }
  if (!choice.chosen) {
    if (choice.damaged) {
      editor.platform.reportProblem("cannot bring back the " + skipped);
      showAdditionsNotice(editor, "kept work of " + file + " is damaged");
    } else {
      showAdditionsNotice(
          editor, (work.handled.empty() ? "no kept work of " : "no other kept work of ") + file);
    }
    return;
  }

  // This run's state first goes into a file of its own, unless the file loaded or a recovery this
  // run has handled holds it: so a kill at any moment from here on finds it there.
  const bool inAFile = state == work.baseline ||
                       std::any_of(work.handled.begin(), work.handled.end(),
                                   [&](const UnsavedWork::Handled& h) { return h.bytes == state; });
  if (!inAFile) {
    const KeptCopy copy = keepCopy(working, work.run, file, state);
    if (!copy.outcome) {
      editor.platform.reportProblem("kept work of " + file + " is not brought back: the level " +
                                    "as it is cannot be kept first (" + copy.outcome.reason + ")");
      showAdditionsNotice(editor, "Ctrl+R: the level as it is cannot be kept");
      return;
    }
    work.handled.push_back({copy.name, state});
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
  readLevelBytes(grid, choice.bytes);
  clearGridOutside(grid, grid.mapH, grid.mapV);
  grid.fileRefused = refused;
  history.end(grid);

  // The recovery brought stays as it is (another run made it); this run keeps the level in its
  // own once it has been quiet, as after any edit.
  work.handled.push_back({choice.chosen->name, {choice.bytes.begin(), choice.bytes.end()}});
  noteEdit(editor);
  if (!work.notice.empty() && !work.keepProblemTold) showNotice(editor, {});
  if (choice.damaged) {
    const std::string chosenNumber = std::to_string(listNumberOf(editor, *choice.chosen));
    editor.platform.reportProblem(skipped + "; the next newest, " + chosenNumber +
                                  ", is brought back");
    showAdditionsNotice(editor, "kept work " + std::to_string(damagedNumber) + " damaged; " +
                                    chosenNumber + " brought back");
  } else {
    showAdditionsNotice(editor, "kept work of " + file + " brought back");
  }
}

}  // namespace brimstack
