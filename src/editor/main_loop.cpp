// The poll and its dispatch. Input is never queued here: a held key or button repeats its command
// in every poll, and the first test that fires wins.
#include "editor/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>

#include "drawing/panels.h"
#include "editor/fill_tools.h"
#include "editor/keys_list.h"
#include "editor/level_overview.h"
#include "editor/level_prompts.h"
#include "editor/map_editing.h"
#include "editor/platform_prompts.h"
#include "editor/room_tools.h"
#include "editor/status_panel.h"
#include "editor/unsaved_work.h"
#include "editor/window_title.h"
#include "level/door_code.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/key_codes.h"

namespace brimstack {

namespace {

// 40284 as "40,284".
std::string withThousands(size_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// "saved LEVEL03.RVL (40,284 bytes)", the file's name cut short to keep it within its row.
std::string savedNotice(const std::string& file, size_t bytes) {
  const std::string tail = " (" + withThousands(bytes) + " bytes)";
  const std::string head = "saved ";
  const size_t room = kNoticeColumns - head.size() - tail.size();
  return head + (file.size() <= room ? file : file.substr(0, room - 3) + "...") + tail;
}

// F5. A save that works says so on the additions' row until the next edit. One that does not is
// told once, on the console and on the save-problem row, where it stays until a save works or
// another level is loaded or created: a designer must not quit believing the work is on disk.
void saveAndTell(Editor& editor) {
  EditorState& state = editor.state;
  const std::string file = levelFileName(state.levelName);
  const WriteOutcome outcome = saveCommand(state.workingFolder, editor.grid, state.levelName);
  std::string problem;
  if (!outcome) problem = "cannot save " + file + ": " + outcome.reason;
  if (outcome) {
    levelSaved(editor);
    showAdditionsNotice(editor, savedNotice(file, levelFileSize(editor.grid)), true);
  }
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
  editor.state.miniMapStale = true;
  drawPanels(editor);
}

// Escape at F9's or F8's prompts: the same level at the same place, its panels and notice lines
// drawn again over the cleared screen.
void afterBackingOut(Editor& editor) {
  drawPanels(editor);
  drawNoticeLine(editor.screen(), kSaveProblemRow, editor.state.saveProblem);
  drawNoticeLine(editor.screen(), kRecoveryNoticeRow, editor.state.unsaved.notice);
  drawAdditionsNotice(editor.screen(), editor.state.additionsNotice, editor.state.unsaved.notice);
}

// Whether the button or key of the open undo step is still held.
bool stepTriggerHeld(EditAct act, const PollInput& input) {
  switch (act) {
    case EditAct::Stroke:
      return input.mouse.holds(kLeftButton);
    case EditAct::Link:
      return input.mouse.holds(kMiddleButton);
    case EditAct::Paste:
      return input.holds(scan::Digit4);
    case EditAct::Replace:
    case EditAct::Fill:
    case EditAct::Block:
    case EditAct::Resize:
      return false;
  }
  return false;
}

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z), each press and each repeat once; Ctrl+R once a press.
// The fills come after the poll's tests (runFills).
void runShortcuts(Editor& editor, const PollInput& input) {
  for (const Shortcut shortcut : input.shortcuts) {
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
      case Shortcut::FillBlock:
      case Shortcut::FloodArea:
      case Shortcut::ReplaceInBlock:
      case Shortcut::NextDoor:
      case Shortcut::PreviousDoor:
      case Shortcut::ToggleLinks:
      case Shortcut::CopyRoom:
      case Shortcut::CutRoom:
      case Shortcut::PasteRoom:
      case Shortcut::ResizeLevel:
      case Shortcut::FindNext:
      case Shortcut::FindPrevious:
      case Shortcut::ShowKeys:
        continue;
    }
    if (history.generation() == generation) continue;
    // The selected door's exit follows its code, as when the door is inspected.
    DoorSelection& door = editor.state.doorSelection;
    const ObjectCode code = editor.grid.objectPlane[door.doorCell.h][door.doorCell.v];
    if (isDoorCode(code)) door.exitCell = exitCellOf(code);
    // A step that changed the level's size (kept work brought back, or that undone) may leave
    // the view past the arrow keys' limits of the new size: it is brought back within them.
    EditorState& state = editor.state;
    const CellAddress start = viewStartWithinLimits(editor.grid, state.ezoneX, state.ezoneY);
    state.ezoneX = start.h;
    state.ezoneY = start.v;
    noteEdit(editor);
    state.miniMapStale = true;  // an undone or redone step may reach anywhere in the level
    redrawMapView(editor);
  }
}

// The wheel over the map view scrolls it a cell a notch, within the arrow keys' limits; with
// Shift the vertical wheel scrolls sideways.
void scrollByWheel(Editor& editor, const PollInput& input) {
  const MouseReading& reading = input.mouse;
  WheelSteps steps = editor.platform.takeWheelSteps();
  if ((steps.dx == 0 && steps.dy == 0) || !reading.hasPointer() ||
      !inMapGate(reading.x, reading.y)) {
    return;
  }
  if (input.holds(scan::LeftShift) || input.holds(scan::RightShift)) {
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

// What the editor adds around the tests of a poll: undo, redo, Ctrl+R and the wheel before them;
// after them the fills, the end of an undo step whose button or key was let go, and the
// recovery's upkeep.
void beforeDispatch(Editor& editor, const PollInput& input) {
  runShortcuts(editor, input);
  scrollByWheel(editor, input);
}

// The fills, the door visits, the links overlay and the mini-map's clicks, after the poll's tests
// so that their order stays as it is.
void runAfterTests(Editor& editor, const PollInput& input) {
  if (!editor.platform.running()) return;  // the poll ended the program
  const int x = input.mouse.x;
  const int y = input.mouse.y;
  for (const Shortcut shortcut : input.shortcuts) {
    switch (shortcut) {
      case Shortcut::FillBlock:
        fillBlock(editor, x, y);
        break;
      case Shortcut::FloodArea:
        floodArea(editor, x, y);
        break;
      case Shortcut::ReplaceInBlock:
        replaceInBlock(editor, x, y);
        break;
      case Shortcut::NextDoor:
      case Shortcut::PreviousDoor:
        visitDoor(editor, shortcut == Shortcut::NextDoor);
        break;
      case Shortcut::ToggleLinks:
        toggleDoorLinks(editor);
        break;
      case Shortcut::CopyRoom:
        copyRoom(editor);
        break;
      case Shortcut::CutRoom:
        cutRoom(editor);
        break;
      case Shortcut::PasteRoom:
        pasteRoom(editor, x, y);
        break;
      case Shortcut::ResizeLevel:
        resizeLevelAtPrompts(editor);
        break;
      case Shortcut::FindNext:
      case Shortcut::FindPrevious:
        findCurrentTile(editor, shortcut == Shortcut::FindNext);
        break;
      case Shortcut::Undo:
      case Shortcut::Redo:
      case Shortcut::RecoverKeptWork:
      case Shortcut::ShowKeys:
        break;
    }
  }
  moveViewByMiniMap(editor, input.mouse);
}

void afterDispatch(Editor& editor, const PollInput& input) {
  runAfterTests(editor, input);
  EditHistory& history = editor.state.history;
  if (const auto act = history.openAct(); act && !stepTriggerHeld(*act, input)) {
    history.end(editor.grid);
  }
  keepWorkIfQuiet(editor);
  updateWindowTitle(editor);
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

PollInput readPollInput(Platform& platform, const MouseReading& reading) {
  PollInput input;
  input.mouse = reading;
  for (const int key : kDispatchKeys) {
    input.held.set(static_cast<size_t>(key), platform.keyDown(key));
  }
  input.shortcuts = platform.takeShortcuts();
  return input;
}

namespace {

// The tests of a poll, each a command and the condition it runs on; the first that runs a
// command ends the poll. Nothing when it does not fire.
using PollTest = std::optional<PollOutcome> (*)(Editor&, const PollInput&);

constexpr std::optional<PollOutcome> kRan = PollOutcome::CommandRan;

std::optional<PollOutcome> pageByButtons(Editor& editor, const PollInput& input) {
  const MouseReading& mouse = input.mouse;
  Screen& screen = editor.screen();
  if (inUpButton(mouse.x, mouse.y)) printCaption(screen, kUpCaption);
  if (inDownButton(mouse.x, mouse.y)) printCaption(screen, kDownCaption);
  if (!mouse.holds(kLeftButton)) return std::nullopt;
  if (inUpButton(mouse.x, mouse.y)) {
    pageTileSelector(screen, editor.atlas, PageCommand::RowUp, editor.state.selectorFirst);
    return kRan;
  }
  if (inDownButton(mouse.x, mouse.y)) {
    pageTileSelector(screen, editor.atlas, PageCommand::RowDown, editor.state.selectorFirst);
    return kRan;
  }
  return std::nullopt;
}

std::optional<PollOutcome> pageByKeypad(Editor& editor, const PollInput& input) {
  for (const auto& [key, command] : {std::pair{scan::KeypadMinus, PageCommand::PageUp},
                                     std::pair{scan::KeypadPlus, PageCommand::PageDown}}) {
    if (input.holds(key)) {
      pageTileSelector(editor.screen(), editor.atlas, command, editor.state.selectorFirst);
      return kRan;
    }
  }
  return std::nullopt;
}

// F9 and F8: the level is kept, the screen cleared for the prompts, and the level they choose or
// create drawn; Escape at a prompt gives the same level back.
std::optional<PollOutcome> changeLevel(Editor& editor, const PollInput& input) {
  const bool choose = input.holds(scan::F9);
  if (!choose && !input.holds(scan::F8)) return std::nullopt;
  EditorState& state = editor.state;
  keepUnsavedWork(editor);
  editor.screen().clearScreen();
  // Keys typed while editing (the copy corners' digits among them) were the map's; the prompts
  // open empty.
  editor.platform.dropTypedKeys();
  PlatformPrompts prompts(editor.platform);
  const bool changed = choose ? chooseLevelOrEscape(editor.grid, state.levelName, prompts)
                              : createLevelOrEscape(editor.grid, state.levelName, prompts);
  if (changed) {
    afterLevelChange(editor);
    levelChosen(editor);
  } else {
    afterBackingOut(editor);
  }
  return kRan;
}

// The map operations, on the cell under the pointer: paint, inspect, link, the copy corners, copy
// and paste.
std::optional<PollOutcome> editTheMap(Editor& editor, const PollInput& input) {
  const MouseReading& mouse = input.mouse;
  if (!inMapGate(mouse.x, mouse.y)) return std::nullopt;
  EditorState& state = editor.state;
  const int x = mouse.x;
  const int y = mouse.y;
  if (mouse.holds(kLeftButton)) {
    printCaption(editor.screen(), kMapCaption);
    state.history.begin(EditAct::Stroke, editor.grid);
    paintCell(editor, x, y);
    noteEdit(editor);
    return kRan;
  }
  if (mouse.holds(kRightButton)) {
    inspectCell(editor, x, y);
    tellInspectedDoor(editor);
    return kRan;
  }
  if (mouse.holds(kMiddleButton)) {
    // A link writes the selected door's cell, which may lie outside the view.
    state.miniMapStale = true;
    state.history.begin(EditAct::Link, editor.grid);
    linkDoor(editor, x, y);
    noteEdit(editor);
    return kRan;
  }
  if (input.holds(scan::Digit1)) {
    setFirstCorner(editor, x, y);
    return kRan;
  }
  if (input.holds(scan::Digit2)) {
    setSecondCorner(editor, x, y);
    return kRan;
  }
  if (input.holds(scan::Digit3)) {
    copyBlock(editor, x, y);
    return kRan;
  }
  if (input.holds(scan::Digit4)) {
    state.miniMapStale = true;  // the pasted block may reach past the view
    state.history.begin(EditAct::Paste, editor.grid);
    pasteBlock(editor, x, y);
    noteEdit(editor);
    return kRan;
  }
  return std::nullopt;
}

std::optional<PollOutcome> pickATile(Editor& editor, const PollInput& input) {
  const MouseReading& mouse = input.mouse;
  if (!mouse.holds(kLeftButton)) return std::nullopt;
  EditorState& state = editor.state;
  if (insideTileSelector(mouse.x, mouse.y)) {
    printCaption(editor.screen(), kTileSelectorCaption);
    pickFromTileSelector(editor.screen(), editor.atlas, mouse.x, mouse.y, state.selectorFirst,
                         state.currentTile);
    return kRan;
  }
  if (insideMonsterSelector(mouse.x, mouse.y)) {
    printCaption(editor.screen(), kMonsterSelectorCaption);
    pickFromMonsterSelector(mouse.x, mouse.y, state.currentTile);
    return kRan;
  }
  return std::nullopt;
}

std::optional<PollOutcome> scrollByArrows(Editor& editor, const PollInput& input) {
  const std::pair<int, ScrollDirection> arrows[] = {
      {scan::Left, ScrollDirection::ScrollLeft},
      {scan::Right, ScrollDirection::ScrollRight},
      {scan::Up, ScrollDirection::ScrollUp},
      {scan::Down, ScrollDirection::ScrollDown},
  };
  for (const auto& [key, direction] : arrows) {
    if (input.holds(key)) {
      scrollEditZone(editor, direction);
      return kRan;
    }
  }
  return std::nullopt;
}

// When no command ran: F5 saves, the status panel is brought up to date, and F10 or a left click
// on the house icon ends the program.
PollOutcome saveShowStatusOrQuit(Editor& editor, const PollInput& input) {
  if (input.holds(scan::F5)) saveAndTell(editor);
  drawStatusPanel(editor.screen(), editor.grid, editor.state);
  const MouseReading& mouse = input.mouse;
  if ((inExitArea(mouse.x, mouse.y) && mouse.holds(kLeftButton)) || input.holds(scan::F10)) {
    keepWorkAndLeave(editor);
    editor.platform.endProgram(0);
    return PollOutcome::Ended;
  }
  return PollOutcome::Idle;
}

// In this order, which decides which command a poll runs when several could.
constexpr PollTest kPollTests[] = {pageByButtons, pageByKeypad, changeLevel,
                                   editTheMap,    pickATile,    scrollByArrows};

}  // namespace

PollOutcome dispatchPoll(Editor& editor, const PollInput& input) {
  for (const PollTest test : kPollTests) {
    if (const std::optional<PollOutcome> outcome = test(editor, input)) return *outcome;
  }
  return saveShowStatusOrQuit(editor, input);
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
      const PollInput input = readPollInput(platform, reading);
      // While the list of keys stands over the map view, a poll only watches for the key or
      // click that closes it.
      if (pollGoesToKeysList(editor, input)) {
        watchKeysList(editor, input);
        continue;
      }
      beforeDispatch(editor, input);
      const PollOutcome outcome = dispatchPoll(editor, input);
      forgetFindMarksUnlessLooking(editor, input, outcome);
      afterDispatch(editor, input);
      if (outcome == PollOutcome::Ended) return;
      if (outcome == PollOutcome::CommandRan) break;
    }
  }
}

}  // namespace brimstack
