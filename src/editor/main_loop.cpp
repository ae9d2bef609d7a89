// The poll and its dispatch. Input is never queued here: a held key or button repeats its command
// in every poll, and the first test that fires wins.
#include "editor/main_loop.h"

#include <algorithm>
#include <optional>

#include "drawing/panels.h"
#include "editor/map_editing.h"
#include "editor/platform_prompts.h"
#include "editor/status_panel.h"
#include "editor/unsaved_work.h"
#include "editor/level_prompts.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/key_codes.h"

namespace brimstack {

namespace {

// F5. A save that works shows nothing; one that does not is told once, on the console and on the
// save-problem row, where it stays until a save works or another level is loaded or created: a
// designer must not quit believing the work is on disk.
void saveAndTell(Editor& editor) {
  EditorState& state = editor.state;
  const WriteOutcome outcome = saveCommand(state.workingFolder, editor.grid, state.levelName);
  std::string problem;
  if (!outcome) problem = "cannot save " + levelFileName(state.levelName) + ": " + outcome.reason;
  if (outcome) levelSaved(editor);
  if (problem == state.saveProblem) return;  // F5 held: told once
  if (!problem.empty()) editor.platform.reportProblem(problem);
  state.saveProblem = std::move(problem);
  drawNoticeLine(editor.screen(), kSaveProblemRow, state.saveProblem);
}

void drawPanels(Editor& editor) {
  drawTileSelector(editor.screen(), editor.atlas, editor.state.selectorFirst);
  redrawMapView(editor);
  drawMonsterSelector(editor.screen(), editor.atlas);
}

// F9 and F8 end alike: the edit zone back to the level's corner and the three panels redrawn.
// The screen was cleared before the prompts, the notice lines with it. The new level starts its
// own history and baseline.
void afterLevelChange(Editor& editor) {
  editor.state.saveProblem.clear();
  editor.state.history.clear();
  startLevelBaseline(editor);
  editor.state.ezoneX = 1;
  editor.state.ezoneY = 1;
  drawPanels(editor);
}

// Escape at F9's or F8's prompts: the same level at the same place, its panels and notice lines
// drawn again over the cleared screen.
void afterBackingOut(Editor& editor) {
  drawPanels(editor);
  drawNoticeLine(editor.screen(), kSaveProblemRow, editor.state.saveProblem);
  drawNoticeLine(editor.screen(), kRecoveryNoticeRow, editor.state.unsaved.notice);
  drawNoticeLine(editor.screen(), kAdditionsNoticeRow, editor.state.additionsNotice);
}

// Whether the button or key of the open undo step is still held.
bool stepTriggerHeld(Editor& editor, EditAct act, const MouseReading& reading) {
  switch (act) {
    case EditAct::Stroke:
      return reading.holds(kLeftButton);
    case EditAct::Link:
      return reading.holds(kMiddleButton);
    case EditAct::Paste:
      return editor.platform.keyDown(scan::Digit4);
    case EditAct::Replace:
      return false;
  }
  return false;
}

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z), each press and each repeat once; Ctrl+R once a press.
void runShortcuts(Editor& editor) {
  for (const Shortcut shortcut : editor.platform.takeShortcuts()) {
    EditHistory& history = editor.state.history;
    const uint64_t generation = history.generation();
    switch (shortcut) {
      case Shortcut::Undo:
        history.undo(editor.grid);
        break;
      case Shortcut::Redo:
        history.redo(editor.grid);
        break;
      case Shortcut::RecoverKeptWork:
        bringBackKeptWork(editor);
        break;
    }
    if (history.generation() == generation) continue;
    // The selected door's exit follows its code, as when the door is inspected.
    DoorSelection& door = editor.state.doorSelection;
    const ObjectCode code = editor.grid.objectPlane[door.doorCell.h][door.doorCell.v];
    if (isDoorCode(code)) door.exitCell = {doorExitH(code), doorExitV(code)};
    // A step that changed the level's size (kept work brought back, or that undone) may leave
    // the view past the arrow keys' limits of the new size: it is brought back within them.
    EditorState& state = editor.state;
    state.ezoneX =
        std::clamp(state.ezoneX, 1, std::max(1, editor.grid.mapH - layout::viewCols + 1));
    state.ezoneY =
        std::clamp(state.ezoneY, 1, std::max(1, editor.grid.mapV - layout::viewRows + 1));
    noteEdit(editor);
    redrawMapView(editor);
  }
}

// The wheel over the map view scrolls it a cell a notch, within the arrow keys' limits; with
// Shift the vertical wheel scrolls sideways.
void scrollByWheel(Editor& editor, const MouseReading& reading) {
  WheelSteps steps = editor.platform.takeWheelSteps();
  if ((steps.dx == 0 && steps.dy == 0) || !reading.hasPointer() ||
      !inMapGate(reading.x, reading.y)) {
    return;
  }
  if (editor.platform.keyDown(scan::LeftShift) || editor.platform.keyDown(scan::RightShift)) {
    steps.dx -= steps.dy;  // the wheel turned away from the user scrolls left
    steps.dy = 0;
  }
  const auto scroll = [&editor](int notches, ScrollDirection less, ScrollDirection more) {
    for (int k = 0; k < notches; ++k) scrollEditZone(editor, more);
    for (int k = 0; k < -notches; ++k) scrollEditZone(editor, less);
  };
  scroll(steps.dx, ScrollDirection::ScrollLeft, ScrollDirection::ScrollRight);
  scroll(-steps.dy, ScrollDirection::ScrollUp, ScrollDirection::ScrollDown);
}

// What the editor adds around the tests of a poll: the shortcuts and the wheel before them; after
// them the end of an undo step whose button or key was let go, and the recovery's upkeep.
void beforeDispatch(Editor& editor, const MouseReading& reading) {
  runShortcuts(editor);
  scrollByWheel(editor, reading);
}

void afterDispatch(Editor& editor, const MouseReading& reading) {
  EditHistory& history = editor.state.history;
  if (const auto act = history.openAct(); act && !stepTriggerHeld(editor, *act, reading)) {
    history.end(editor.grid);
  }
  keepWorkIfQuiet(editor);
}

// The system asked the program to end (SIGINT, SIGTERM, SIGHUP; on Windows the console's
// events): it ends as F10 does, its unsaved work kept, with the status a shell gives a program
// that signal ended. A prompt that was waiting has backed out first, and its level was kept
// before it opened.
bool endOnTerminationRequest(Editor& editor) {
  const std::optional<int> signal = editor.platform.terminationRequested();
  if (!signal) return false;
  keepWorkAndLeave(editor);
  editor.platform.endProgram(terminationStatus(*signal));
  return true;
}

}  // namespace

bool inUpButton(int x, int y) { return layout::upButtonArea.contains(x, y); }
bool inDownButton(int x, int y) { return layout::downButtonArea.contains(x, y); }
bool inMapGate(int x, int y) { return layout::mapCellsArea.contains(x, y); }
bool inExitArea(int x, int y) { return layout::exitIconArea.contains(x, y); }

void redrawControls(Editor& editor) {
  Screen& screen = editor.screen();
  const EditorState& state = editor.state;
  screen.drawLine(layout::dividerX, 0, layout::dividerX, kScreenHeight, 7, LineShape::Line);
  screen.putBlock(layout::upButtonX, layout::upButtonY, state.upButtonImage.bytes(),
                  DrawMode::Opaque);
  screen.putBlock(layout::downButtonX, layout::downButtonY, state.downButtonImage.bytes(),
                  DrawMode::Opaque);
  screen.putBlock(layout::exitIconX, layout::exitIconY, state.exitIconImage.bytes(),
                  DrawMode::Opaque);
  drawCurrentTilePreview(screen, editor.atlas, state.currentTile);
}

void scrollEditZone(Editor& editor, ScrollDirection direction) {
  EditorState& state = editor.state;
  switch (direction) {
    case ScrollDirection::ScrollLeft:
      if (state.ezoneX - 1 >= 1) --state.ezoneX;
      break;
    case ScrollDirection::ScrollRight:
      if (state.ezoneX + 1 <= editor.grid.mapH - layout::viewCols + 1) ++state.ezoneX;
      break;
    case ScrollDirection::ScrollUp:
      if (state.ezoneY - 1 >= 1) --state.ezoneY;
      break;
    case ScrollDirection::ScrollDown:
      if (state.ezoneY + 1 <= editor.grid.mapV - layout::viewRows + 1) ++state.ezoneY;
      break;
  }
  redrawMapView(editor);
}

PollOutcome dispatchPoll(Editor& editor, const MouseReading& reading) {
  Platform& platform = editor.platform;
  Screen& screen = editor.screen();
  EditorState& state = editor.state;
  const int x = reading.x;
  const int y = reading.y;
  const bool left = reading.holds(kLeftButton);
  const bool right = reading.holds(kRightButton);
  const bool middle = reading.holds(kMiddleButton);

  if (inUpButton(x, y)) printCaption(screen, kUpCaption);
  if (inDownButton(x, y)) printCaption(screen, kDownCaption);
  if (inUpButton(x, y) && left) {
    pageTileSelector(screen, editor.atlas, PageCommand::RowUp, state.selectorFirst);
    return PollOutcome::CommandRan;
  }
  if (inDownButton(x, y) && left) {
    pageTileSelector(screen, editor.atlas, PageCommand::RowDown, state.selectorFirst);
    return PollOutcome::CommandRan;
  }
  if (platform.keyDown(scan::KeypadMinus)) {
    pageTileSelector(screen, editor.atlas, PageCommand::PageUp, state.selectorFirst);
    return PollOutcome::CommandRan;
  }
  if (platform.keyDown(scan::KeypadPlus)) {
    pageTileSelector(screen, editor.atlas, PageCommand::PageDown, state.selectorFirst);
    return PollOutcome::CommandRan;
  }
  if (platform.keyDown(scan::F9)) {
    keepUnsavedWork(editor);
    screen.clearScreen();
    PlatformPrompts prompts(platform);
    if (chooseLevelOrEscape(editor.grid, state.levelName, prompts)) {
      afterLevelChange(editor);
      levelChosen(editor);
    } else {
      afterBackingOut(editor);
    }
    return PollOutcome::CommandRan;
  }
  if (platform.keyDown(scan::F8)) {
    keepUnsavedWork(editor);
    screen.clearScreen();
    PlatformPrompts prompts(platform);
    if (createLevelOrEscape(editor.grid, state.levelName, prompts)) {
      afterLevelChange(editor);
      levelChosen(editor);
    } else {
      afterBackingOut(editor);
    }
    return PollOutcome::CommandRan;
  }
  if (inMapGate(x, y)) {
    if (left) {
      printCaption(screen, kMapCaption);
      state.history.begin(EditAct::Stroke, editor.grid);
      paintCell(editor, x, y);
      noteEdit(editor);
      return PollOutcome::CommandRan;
    }
    if (right) {
      inspectCell(editor, x, y);
      return PollOutcome::CommandRan;
    }
    if (middle) {
      state.history.begin(EditAct::Link, editor.grid);
      linkDoor(editor, x, y);
      noteEdit(editor);
      return PollOutcome::CommandRan;
    }
    if (platform.keyDown(scan::Digit1)) {
      setFirstCorner(editor, x, y);
      return PollOutcome::CommandRan;
    }
    if (platform.keyDown(scan::Digit2)) {
      setSecondCorner(editor, x, y);
      return PollOutcome::CommandRan;
    }
    if (platform.keyDown(scan::Digit3)) {
      copyBlock(editor, x, y);
      return PollOutcome::CommandRan;
    }
    if (platform.keyDown(scan::Digit4)) {
      state.history.begin(EditAct::Paste, editor.grid);
      pasteBlock(editor, x, y);
      noteEdit(editor);
      return PollOutcome::CommandRan;
    }
  }
  if (insideTileSelector(x, y) && left) {
    printCaption(screen, kTileSelectorCaption);
    pickFromTileSelector(screen, editor.atlas, x, y, state.selectorFirst, state.currentTile);
    return PollOutcome::CommandRan;
  }
  if (insideMonsterSelector(x, y) && left) {
    printCaption(screen, kMonsterSelectorCaption);
    pickFromMonsterSelector(x, y, state.currentTile);
    return PollOutcome::CommandRan;
  }
  const std::pair<int, ScrollDirection> arrows[] = {
      {scan::Left, ScrollDirection::ScrollLeft},
      {scan::Right, ScrollDirection::ScrollRight},
      {scan::Up, ScrollDirection::ScrollUp},
      {scan::Down, ScrollDirection::ScrollDown},
  };
  for (const auto& [key, direction] : arrows) {
    if (platform.keyDown(key)) {
      scrollEditZone(editor, direction);
      return PollOutcome::CommandRan;
    }
  }
  if (platform.keyDown(scan::F5)) saveAndTell(editor);
  drawStatusPanel(screen, editor.grid, state);
  if ((inExitArea(x, y) && left) || platform.keyDown(scan::F10)) {
    keepWorkAndLeave(editor);
    platform.endProgram(0);
    return PollOutcome::Ended;
  }
  return PollOutcome::Idle;
}

void runMainLoop(Editor& editor) {
  Platform& platform = editor.platform;
  while (platform.running()) {
    redrawControls(editor);
    for (;;) {
      platform.sleepMs(30);
      const MouseReading reading = platform.getMouse();
      if (endOnTerminationRequest(editor)) return;
      if (!platform.running()) return;  // a headless script that has run out
      beforeDispatch(editor, reading);
      const PollOutcome outcome = dispatchPoll(editor, reading);
      afterDispatch(editor, reading);
      if (outcome == PollOutcome::Ended) return;
      if (outcome == PollOutcome::CommandRan) break;
    }
  }
}

}  // namespace brimstack
