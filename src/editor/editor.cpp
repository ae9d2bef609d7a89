// Small pieces shared by the editor's commands.
#include "editor/editor.h"

#include <utility>

#include "editor/status_panel.h"

namespace brimstack {

MapViewMarks mapViewMarks(const EditorState& state) {
  MapViewMarks marks;
  marks.ezoneX = state.ezoneX;
  marks.ezoneY = state.ezoneY;
  marks.exitCell = state.doorSelection.exitCell;
  marks.corner1 = state.copyRegion.corner1;
  marks.corner2 = state.copyRegion.corner2;
  return marks;
}

void redrawMapView(Editor& editor) {
  drawMapView(editor.screen(), editor.atlas, editor.grid, mapViewMarks(editor.state));
}

void showAdditionsNotice(Editor& editor, std::string text, bool goesWithNextEdit) {
  editor.state.additionsNotice = std::move(text);
  editor.state.additionsNoticeGoesWithNextEdit = goesWithNextEdit;
  drawNoticeLine(editor.screen(), kAdditionsNoticeRow, editor.state.additionsNotice);
}

}  // namespace brimstack
