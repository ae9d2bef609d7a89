// The room tools over the editor's records: the level library does the cells, this file the
// undo steps, the prompts, the view and the notices.
#include "editor/room_tools.h"

#include <algorithm>
#include <vector>

#include "drawing/mini_map_marks.h"
#include "drawing/panels.h"
#include "editor/level_overview.h"
#include "editor/map_editing.h"
#include "editor/platform_prompts.h"
#include "editor/status_panel.h"
#include "editor/unsaved_work.h"
#include "level/door_code.h"
#include "level/level_doors.h"
#include "level/tile_catalogue.h"
#include "platform/key_codes.h"

namespace brimstack {

namespace {

// Only a count of exactly 1 takes the singular, so 0 reads as "0 cells".
std::string counted(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "10 x 8 cells with 3 objects and 1 door".
std::string blockText(const CellBlock& block) {
  std::string text =
      std::to_string(block.from.width()) + " x " + std::to_string(block.from.height()) + " cells";
  std::vector<std::string> parts;
  if (block.objectCount > 0) parts.push_back(counted(block.objectCount, "object", "objects"));
  if (block.doorCount > 0) parts.push_back(counted(block.doorCount, "door", "doors"));
  // There are at most two parts, so front and back name them both; with a single part they are the
  // same string, which is why the "and" waits for a second.
  if (!parts.empty()) text += " with " + parts.front();
  if (parts.size() > 1) text += " and " + parts.back();
  return text;
}

// Keeps the values of the rectangle's cells for the open undo step.
void noteRect(Editor& editor, const CellRect& rect) {
  // Call it between the history's begin and the change itself: once the cells are overwritten
  // their old values can no longer be noted.
  editor.state.history.noteCells(editor.grid, rect.firstH, rect.firstV, rect.lastH, rect.lastV);
}

// After an edit: the selected door's exit follows its code, the recovery's quiet spell starts
// again and the find's marks go; the mini-map is made again whole when next drawn (an edit of
// rooms reaches past the view).
void noteRoomEdit(Editor& editor) {
  EditorState& state = editor.state;
  DoorSelection& door = state.doorSelection;
  // The test guards the array read below. If the cell no longer holds a door, as after a cut,
  // exitCell keeps its former value.
  if (inPlanes(door.doorCell.h, door.doorCell.v)) {
    const ObjectCode code = editor.grid.objectPlane[door.doorCell.h][door.doorCell.v];
    if (isDoorCode(code)) door.exitCell = exitCellOf(code);
  }
  noteEdit(editor);
  state.rooms.findMatches.clear();
  // Set before the map view is drawn, which is why afterRoomEdit redraws last and
  // resizeLevelAtPrompts calls this ahead of redrawEverything.
  state.miniMapStale = true;
}

// The same, and the level drawn again.
void afterRoomEdit(Editor& editor) {
  noteRoomEdit(editor);
  redrawMapView(editor);
}

// Takes the block into the room buffer; false (and told) when the corners hold no cell of the
// level.
bool takeBlock(Editor& editor) {
  const CopyRegion& corners = editor.state.copyRegion;
  const CellRect rect = levelCellsBetween(editor.grid, corners.corner1, corners.corner2);
  if (rect.empty()) {
    showAdditionsNotice(editor, "no block: keys 1 and 2 mark its corners");
    return false;
  }
  // Reached only with a usable rectangle, so a failed take leaves the previous block ready to
  // paste. This buffer is separate from copyBuffer, which the digit keys fill with tiles alone.
  editor.state.rooms.block = copyCells(editor.grid, rect);
  return true;
}

// Asks in place until the answer is 1 to 256; nothing when Escape backs out, or when no more
// input can come (a headless script that has run out), which would otherwise ask for ever.
std::optional<int> askSize(Editor& editor, int row, std::string_view text) {
  PlatformPrompts prompts(editor.platform);
  for (;;) {
    // Each round returns to the same row, so a refused answer such as 0 or 257 is overwritten by
    // the next prompt instead of pushing it down the screen.
    prompts.locate(row, kPromptColumn);
    const std::optional<int> size = prompts.inputNumberOrEscape(text);
    if (!size) return std::nullopt;
    if (*size >= 1 && *size <= kMaxLevelSize) return size;
    // Tested after the range, so a valid last answer still counts even if the platform has stopped
    // running by then.
    if (!editor.platform.running()) return std::nullopt;
  }
}

// The screen after the prompts, drawn again whole: the controls, the panels, the status panel and
// the notice lines.
void redrawEverything(Editor& editor) {
  Screen& screen = editor.screen();
  EditorState& state = editor.state;
  screen.clearScreen();
  // The resize runs after the poll's tests, and the main loop redraws the controls only when one
  // of those tests ran a command, so they have to be drawn here.
  redrawControls(editor);
  drawTileSelector(screen, editor.atlas, state.selectorFirst);
  redrawMapView(editor);
  drawMonsterSelector(screen, editor.atlas);
  drawStatusPanel(screen, editor.grid, state);
  drawNoticeLine(screen, kSaveProblemRow, state.saveProblem);
  drawNoticeLine(screen, kRecoveryNoticeRow, state.unsaved.notice);
  drawAdditionsNotice(screen, state.additionsNotice, state.unsaved.notice);
}

}  // namespace

// The level is not changed, so no undo step is opened. When takeBlock fails it has already shown
// its notice, and a second one here would replace it.
void copyRoom(Editor& editor) {
  if (!takeBlock(editor)) return;
  showAdditionsNotice(editor, "copied " + blockText(editor.state.rooms.block));
}

void cutRoom(Editor& editor) {
  // The block is taken before the cells are cleared, so what was cut stays in the room buffer for
  // pasteRoom.
  if (!takeBlock(editor)) return;
  EditHistory& history = editor.state.history;
  history.begin(EditAct::Block, editor.grid);
  noteRect(editor, editor.state.rooms.block.from);
  clearCells(editor.grid, editor.state.rooms.block.from);
  // The step is closed at once instead of waiting for a key to be let go, so each cut is an undo
  // step of its own.
  history.end(editor.grid);
  afterRoomEdit(editor);
  showAdditionsNotice(editor, "cut " + blockText(editor.state.rooms.block));
}

void pasteRoom(Editor& editor, int x, int y) {
  EditorState& state = editor.state;
  const std::optional<CellHit> hit =
      layout::mapCellsArea.contains(x, y) ? cellAt(state, x, y) : std::nullopt;
  // A level smaller than the view leaves cells on screen that lie past its edge. With mapH 10, a
  // hit at h 11 is inside the map area but is refused here.
  if (!hit || hit->cell.h > editor.grid.mapH || hit->cell.v > editor.grid.mapV) {
    showAdditionsNotice(editor, "Ctrl+V: point at a cell of the level");
    return;
  }
  if (state.rooms.block.empty()) {
    showAdditionsNotice(editor, "nothing to paste: Ctrl+C copies a block");
    return;
  }
  // Moved only once both refusals are passed. The next find starts from this cell.
  state.editCell = hit->cell;
  state.history.begin(EditAct::Block, editor.grid);
  // pastedCells gets the same grid, block and cell as pasteCells, so the rectangle noted for undo
  // corresponds to the paste that follows. It has to come first, while the old values are still
  // there.
  noteRect(editor, pastedCells(editor.grid, state.rooms.block, hit->cell));
  const PasteOutcome pasted = pasteCells(editor.grid, state.rooms.block, hit->cell);
  state.history.end(editor.grid);
  afterRoomEdit(editor);
  std::string text = "pasted " + counted(pasted.cells, "cell", "cells");
  if (pasted.doorsKeptOldExit > 0) {
    text += "; " + std::to_string(pasted.doorsKeptOldExit) +
            (pasted.doorsKeptOldExit == 1 ? " door keeps its" : " doors keep their") + " old exit";
  }
  showAdditionsNotice(editor, text);
}

void resizeLevelAtPrompts(Editor& editor) {
  Screen& screen = editor.screen();
  screen.clearScreen();
  const std::optional<int> width = askSize(editor, kWidthPromptRow, kWidthPromptText);
  // Escape at the width skips the height prompt. Nothing in the level has changed by then, so
  // backing out only needs the screen drawn again.
  const std::optional<int> height =
      width ? askSize(editor, kHeightPromptRow, kHeightPromptText) : std::nullopt;
  if (!width || !height) {
    redrawEverything(editor);
    return;
  }
  EditorState& state = editor.state;
  LevelGrid& grid = editor.grid;
  const ResizeRequest request{*width, *height, 0, 0};
  ResizeOutcome outcome;
  // An empty string means the resize may go ahead. Otherwise the grid, the history and the view
  // are left alone, and outcome is never read because the function returns after the notice.
  const std::string refusal = resizeRefusal(grid, request);
  if (refusal.empty()) {
    state.history.begin(EditAct::Resize, grid);
    // A resize changes the level's dimensions as well as cells, so the step notes both before
    // resizeLevel runs.
    state.history.noteShape(grid);
    noteRect(editor, resizeTouchedCells(grid, request));
    outcome = resizeLevel(grid, request);
    state.history.end(grid);
    // Computed from the grid's new size, since a view start that suited a larger level may lie
    // past the limits of a smaller one.
    const CellAddress start = viewStartWithinLimits(grid, state.ezoneX, state.ezoneY);
    state.ezoneX = start.h;
    state.ezoneY = start.v;
    noteRoomEdit(editor);
  }
  redrawEverything(editor);
  if (!refusal.empty()) {
    showAdditionsNotice(editor, "not resized: " + refusal);
    return;
  }
  // "now 96 x 64: 2 objects gone, 1 door leads out (Tab)", within the row's 50 columns.
  std::string text = "now " + std::to_string(grid.mapH) + " x " + std::to_string(grid.mapV);
  std::vector<std::string> parts;
  if (outcome.objectsGone > 0) {
    parts.push_back(counted(outcome.objectsGone, "object", "objects") + " gone");
  }
  if (outcome.doorsLeadingOut > 0) {
    parts.push_back(std::to_string(outcome.doorsLeadingOut) +
                    (outcome.doorsLeadingOut == 1 ? " door leads" : " doors lead") + " out");
  }
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? ": " : ", ") + parts[i];
  // The 6 is the length of " (Tab)": with 50 columns, a text of 44 characters still gets the hint
  // and one of 45 goes without.
  if (outcome.doorsLeadingOut > 0 && text.size() + 6 <= size_t{kNoticeColumns}) text += " (Tab)";
  showAdditionsNotice(editor, text);
}

std::optional<FindTarget> findTargetFor(int tile) {
  if (tile < kFirstMonsterTile) return FindTarget{FindKind::Tile, tile};
  // Doors are sought as a kind, not by one code, because a door's code varies with its exit. This
  // test comes before placementFor so that the door tile never becomes a search for a single code.
  if (tile == kDoorOverlayTile) return FindTarget{FindKind::Door, 0};
  const std::optional<ObjectCode> code = placementFor(tile);
  // A tile whose placement is kNoObject would match the cells without an object, so it counts as
  // nothing to find.
  if (!code || *code == kNoObject) return std::nullopt;
  return FindTarget{FindKind::Object, *code};
}

void findCurrentTile(Editor& editor, bool forward) {
  EditorState& state = editor.state;
  const std::string name = "tile " + std::to_string(state.currentTile);
  const std::optional<FindTarget> target = findTargetFor(state.currentTile);
  std::vector<CellAddress> matches;
  if (target) matches = findCells(editor.grid, *target);
  if (matches.empty()) {
    const bool hadMarks = !state.rooms.findMatches.empty();
    state.rooms.findMatches.clear();
    // Marks of an earlier find are wiped from the mini-map; without any, there is nothing to
    // redraw. editCell stays where it was.
    if (hadMarks) redrawMiniMap(editor);
    showAdditionsNotice(editor,
                        name + (target ? ": none in this level" : ": places nothing to find"));
    return;
  }
  const CellAddress from = state.editCell;
  size_t index = 0;
  // The search starts at editCell and wraps round. The comparison is strict, so the starting cell
  // is passed over unless the wrap comes back to it, as when it is the only match.
  if (forward) {
    const auto next = std::find_if(matches.begin(), matches.end(),
                                   [&](CellAddress cell) { return comesBeforeInRows(from, cell); });
    index = next == matches.end() ? 0 : size_t(next - matches.begin());
  } else {
    const auto previous = std::find_if(matches.rbegin(), matches.rend(), [&](CellAddress cell) {
      return comesBeforeInRows(cell, from);
    });
    // A reverse position is turned into a forward index: with 5 matches and the hit 2 steps from
    // the back, 5 - 1 - 2 gives index 2. With no earlier match it wraps to the last, index 4.
    index = previous == matches.rend() ? matches.size() - 1
                                       : matches.size() - 1 - size_t(previous - matches.rbegin());
  }
  // Copied out before the list is moved into the state; from then on the count has to be read from
  // there too.
  const CellAddress found = matches[index];
  state.editCell = found;
  state.rooms.findMatches = std::move(matches);
  // Worked out at the first successful find and kept for later ones.
  if (!state.rooms.markColour) {
    state.rooms.markColour = miniMapMarkColour(state.miniMapColours, editor.screen().palette());
  }
  if (!centreViewOn(editor, found)) redrawMapView(editor);
  showAdditionsNotice(editor, name + ": " + std::to_string(index + 1) + "/" +
                                  std::to_string(state.rooms.findMatches.size()) + " at " +
                                  cellText(found));
}

// The main loop calls this before the poll's own find runs, so it judges the marks left by earlier
// polls.
void forgetFindMarksUnlessLooking(Editor& editor, const PollInput& input, PollOutcome outcome) {
  std::vector<CellAddress>& marks = editor.state.rooms.findMatches;
  if (marks.empty()) return;
  const bool onlyFinds =
      std::all_of(input.shortcuts.begin(), input.shortcuts.end(), [](Shortcut shortcut) {
        return shortcut == Shortcut::FindNext || shortcut == Shortcut::FindPrevious;
      });
  const MouseReading& mouse = input.mouse;
  const bool viewMoved = input.holds(scan::Left) || input.holds(scan::Right) ||
                         input.holds(scan::Up) || input.holds(scan::Down) ||
                         input.holds(scan::KeypadMinus) || input.holds(scan::KeypadPlus) ||
                         (mouse.holds(kLeftButton) &&
                          (inUpButton(mouse.x, mouse.y) || inDownButton(mouse.x, mouse.y)));
  // Scrolling or paging keeps the marks although a command ran. Painting a cell clears them, and
  // so does a shortcut such as undo, even in a poll where no test fired.
  if (onlyFinds && (outcome != PollOutcome::CommandRan || viewMoved)) return;
  marks.clear();
  redrawMiniMap(editor);
}

void drawFindMarks(Editor& editor) {
  const RoomToolsState& rooms = editor.state.rooms;
  // Both are tested because the colour outlives the marks: clearing findMatches leaves markColour
  // set.
  if (rooms.findMatches.empty() || !rooms.markColour) return;
  drawMiniMapCellMarks(editor.screen(), editor.grid, rooms.findMatches, *rooms.markColour);
}

}  // namespace brimstack
