// Small pieces shared by the editor's commands.
#include "editor/editor.h"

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

}  // namespace brimstack
