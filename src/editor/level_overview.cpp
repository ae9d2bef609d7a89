// The mini-map, door visits and the links overlay, over the editor's records.
#include "editor/level_overview.h"

#include <algorithm>
#include <vector>

#include "drawing/mini_map.h"
#include "editor/room_tools.h"
#include "level/door_code.h"
#include "level/level_doors.h"

namespace brimstack {

namespace {

// The door's line on the notice row, at most 50 columns: its place in the level's doors, its
// cell, and its exit or its problem.
std::string doorNotice(const LevelGrid& grid, const LevelDoor& door, size_t index, size_t count) {
  const DoorProblem problem = doorProblemOf(grid, door);
  std::string text = "door " + cellText(door.door);
  if (problem == DoorProblem::None) {
    text += " to " + cellText(door.exit);
  } else {
    text += ": " + doorProblemText(problem);
  }
  if (count > 0) {
    const std::string place = std::to_string(index + 1) + "/" + std::to_string(count) + " ";
    if (place.size() + text.size() <= 50) text = place + text;
  }
  return text;
}

void updateMiniMapPicture(Editor& editor) {
  EditorState& state = editor.state;
  if (state.miniMapStale) {
    state.miniMapPicture = miniMapPicture(editor.grid, state.miniMapColours);
    state.miniMapStale = false;
    return;
  }
  // The map operations (a paint, a paste, a link) change only cells in the view: those are
  // painted again, a few hundred cells rather than the level.
  refreshMiniMapCells(state.miniMapPicture, editor.grid, state.miniMapColours,
                      {state.ezoneX, state.ezoneY},
                      {state.ezoneX + layout::viewCols - 1, state.ezoneY + layout::viewRows - 1});
}

}  // namespace

void redrawMiniMap(Editor& editor) {
  EditorState& state = editor.state;
  updateMiniMapPicture(editor);
  drawMiniMap(editor.screen(), editor.grid, state.miniMapPicture, state.miniMapColours,
              {state.ezoneX, state.ezoneY, state.doorLinksShown});
  drawFindMarks(editor);
}

CellAddress viewStartWithinLimits(const LevelGrid& grid, int ezoneX, int ezoneY) {
  return {std::clamp(ezoneX, 1, std::max(1, grid.mapH - layout::viewCols + 1)),
          std::clamp(ezoneY, 1, std::max(1, grid.mapV - layout::viewRows + 1))};
}

bool centreViewOn(Editor& editor, CellAddress cell) {
  EditorState& state = editor.state;
  const CellAddress start = viewStartWithinLimits(editor.grid, cell.h - layout::viewCols / 2 + 1,
                                                  cell.v - layout::viewRows / 2 + 1);
  if (start.h == state.ezoneX && start.v == state.ezoneY) return false;
  state.ezoneX = start.h;
  state.ezoneY = start.v;
  redrawMapView(editor);
  return true;
}

void moveViewByMiniMap(Editor& editor, const MouseReading& mouse) {
  if (!mouse.holds(kLeftButton)) return;
  if (const std::optional<CellAddress> cell = miniMapCellAt(editor.grid, mouse.x, mouse.y)) {
    centreViewOn(editor, *cell);
  }
}

void visitDoor(Editor& editor, bool forward) {
  const std::vector<LevelDoor> doors = doorsOf(editor.grid);
  if (doors.empty()) {
    showAdditionsNotice(editor, "no doors in this level");
    return;
  }
  EditorState& state = editor.state;
  const CellAddress from = state.doorSelection.doorCell;
  // The first door after the selected one (or after its place, when it is a door no more).
  size_t index = 0;
  if (forward) {
    const auto next = std::find_if(doors.begin(), doors.end(), [&](const LevelDoor& door) {
      return comesBeforeInRows(from, door.door);
    });
    index = next == doors.end() ? 0 : size_t(next - doors.begin());
  } else {
    const auto previous = std::find_if(doors.rbegin(), doors.rend(), [&](const LevelDoor& door) {
      return comesBeforeInRows(door.door, from);
    });
    index = previous == doors.rend() ? doors.size() - 1
                                     : doors.size() - 1 - size_t(previous - doors.rbegin());
  }
  const LevelDoor& door = doors[index];
  state.editCell = door.door;
  state.doorSelection.doorCell = door.door;
  state.doorSelection.exitCell = door.exit;
  // The exit's mark moved even where the view did not.
  if (!centreViewOn(editor, door.door)) redrawMapView(editor);
  showAdditionsNotice(editor, doorNotice(editor.grid, door, index, doors.size()));
}

void toggleDoorLinks(Editor& editor) {
  editor.state.doorLinksShown = !editor.state.doorLinksShown;
  redrawMapView(editor);
}

void tellInspectedDoor(Editor& editor) {
  const CellAddress cell = editor.state.editCell;
  if (cell != editor.state.doorSelection.doorCell || !inPlanes(cell.h, cell.v)) return;
  const ObjectCode code = editor.grid.objectPlane[cell.h][cell.v];
  if (!isDoorCode(code)) return;
  const LevelDoor door{cell, exitCellOf(code)};
  if (doorProblemOf(editor.grid, door) == DoorProblem::None) return;
  const std::string text = doorNotice(editor.grid, door, 0, 0);
  if (text != editor.state.additionsNotice) showAdditionsNotice(editor, text);
}

std::string doorsNeedingALookNotice(const LevelGrid& grid) {
  const int count = doorsNeedingALook(grid);
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " door needs" : " doors need") +
         " a look (Tab visits doors)";
}

}  // namespace brimstack
