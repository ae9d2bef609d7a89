// Small pieces shared by the editor's commands.
#include "editor/editor.h"

#include <string>
#include <utility>

#include "drawing/door_links.h"
#include "editor/level_overview.h"
#include "editor/status_panel.h"

namespace brimstack {

MapViewMarks mapViewMarks(const EditorState& state) {
  MapViewMarks marks;
  marks.ezoneX = state.ezoneX;
  marks.ezoneY = state.ezoneY;
  marks.exitCell = state.doorSelection.exitCell;
  // The corners are passed on as stored, in either order; neither is sorted into a top left or
  // bottom right here.
  marks.corner1 = state.copyRegion.corner1;
  marks.corner2 = state.copyRegion.corner2;
  return marks;
}

void redrawMapView(Editor& editor) {
  // A reference, not a copy: the door list read below must be the one redrawMiniMap has just
  // brought up to date.
  const EditorState& state = editor.state;
  drawMapView(editor.screen(), editor.atlas, editor.grid, mapViewMarks(state));
  // The mini-map first: its picture, brought up to date, lists the level's doors for the links.
  redrawMiniMap(editor);
  if (state.doorLinksShown) {
    const CellPlacement placement{state.ezoneX, state.ezoneY, layout::mapCellOriginX,
                                  layout::mapCellOriginY, kTileSize};
    // One is taken off the right and bottom edges, so an area running from 10 to 50 is handed on
    // as 10 to 49.
    const PixelRect cells{layout::mapCellsArea.left, layout::mapCellsArea.top,
                          layout::mapCellsArea.right - 1, layout::mapCellsArea.bottom - 1};
    // Drawn after the map view, so that the links lie over the cells.
    drawDoorLinks(editor.screen(), editor.grid, state.miniMapPicture.doors, placement, cells,
                  state.miniMapColours.door);
  }
}

// Column first, then row: h 3 and v 12 give "(3, 12)".
std::string cellText(CellAddress cell) {
  return "(" + std::to_string(cell.h) + ", " + std::to_string(cell.v) + ")";
}

void showAdditionsNotice(Editor& editor, std::string text, bool goesWithNextEdit) {
  editor.state.additionsNotice = std::move(text);
  editor.state.additionsNoticeGoesWithNextEdit = goesWithNextEdit;
  // Draws from the state because text was moved from above and no longer reliably holds the words.
  drawAdditionsNotice(editor.screen(), editor.state.additionsNotice, editor.state.unsaved.notice);
}

}  // namespace brimstack
