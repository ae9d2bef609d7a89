// Keeping unsaved work in a recovery file, and telling of one kept from before.
#include "editor/unsaved_work.h"

#include "editor/editor.h"
#include "editor/status_panel.h"
#include "level/level_file.h"
#include "level/recovery.h"

namespace brimstack {

namespace {

std::string fileOf(const Editor& editor) { return levelFileName(editor.state.levelName); }

}  // namespace

void startLevelBaseline(Editor& editor) {
  UnsavedWork& work = editor.state.unsaved;
  work.baseline = levelFileBytes(editor.grid);
  work.editPending = false;
  work.keptThisRun = false;
  work.notice.clear();
}

void announceKeptWork(Editor& editor) {
  const std::string file = fileOf(editor);
  if (!recoveryIsNewerThanLevel(file)) return;
  const std::string command = "brimstack-level recover " + file;
  editor.platform.reportProblem("unsaved work of " + file + " is kept from before; " + command +
                                " brings it back");
  editor.state.unsaved.notice = "recovery: " + command;
  drawNoticeLine(editor.screen(), kRecoveryNoticeRow, editor.state.unsaved.notice);
}

void noteEdit(Editor& editor) {
  editor.state.unsaved.editPending = true;
  editor.state.unsaved.lastEditMs = editor.platform.nowMs();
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
    // Back as it was (undone, or saved): a recovery written in this run no longer holds news.
    if (work.keptThisRun) removeRecovery(file);
    work.keptThisRun = false;
    return;
  }
  const WriteOutcome kept = writeRecovery(file, bytes);
  if (kept) {
    work.keptThisRun = true;
    work.keepProblemTold = false;
  } else if (!work.keepProblemTold) {
    // Told as a failed save is: on the console and on the notice row, where it stays until the
    // level is saved or changed.
    const std::string problem = "cannot keep the unsaved work of " + file + ": " + kept.reason;
    editor.platform.reportProblem(problem);
    work.notice = problem;
    drawNoticeLine(editor.screen(), kRecoveryNoticeRow, work.notice);
    work.keepProblemTold = true;
  }
}

void levelSaved(Editor& editor) {
  UnsavedWork& work = editor.state.unsaved;
  removeRecovery(fileOf(editor));
  work.baseline = levelFileBytes(editor.grid);
  work.editPending = false;
  work.keptThisRun = false;
  if (!work.notice.empty()) {
    work.notice.clear();
    drawNoticeLine(editor.screen(), kRecoveryNoticeRow, work.notice);
  }
}

}  // namespace brimstack
