// The fill tools over the level grid, through the undo history and the map view.
#include "editor/fill_tools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/map_editing.h"
#include "editor/unsaved_work.h"

namespace brimstack {

namespace {

bool inLevel(const LevelGrid& grid, int h, int v) {
  return h >= 1 && v >= 1 && h <= grid.mapH && v <= grid.mapV;
}

// Paints the cells as one undo step, then shows the result and says how many changed.
template <typename Cells>
void paintAsOneStep(Editor& editor, const Cells& cells) {
  LevelGrid& grid = editor.grid;
  EditHistory& history = editor.state.history;
  const int tile = editor.state.currentTile;
  history.begin(EditAct::Fill, grid);
  long changed = 0;
  for (const CellAddress& cell : cells) {
    const int32_t tileBefore = grid.tilePlane[cell.h][cell.v];
    const int32_t objectBefore = grid.objectPlane[cell.h][cell.v];
    history.noteCell(grid, cell.h, cell.v);
    writePaint(grid, cell.h, cell.v, tile);
    changed += grid.tilePlane[cell.h][cell.v] != tileBefore ||
               grid.objectPlane[cell.h][cell.v] != objectBefore;
  }
  // A fill that changed nothing leaves no step behind.
  history.end(grid);
  if (changed > 0) noteEdit(editor);
  redrawMapView(editor);
  showAdditionsNotice(
      editor, "filled " + std::to_string(changed) + (changed == 1 ? " cell" : " cells"), true);
}

// The cells of the level inside the block between the copy corners (in either order) that the
// test keeps, row by row.
template <typename Keep>
std::vector<CellAddress> blockCells(const Editor& editor, const Keep& keep) {
  const LevelGrid& grid = editor.grid;
  const CopyRegion& corners = editor.state.copyRegion;
  const int firstH = std::max(1, std::min(corners.corner1.h, corners.corner2.h));
  const int lastH = std::min(grid.mapH, std::max(corners.corner1.h, corners.corner2.h));
  const int firstV = std::max(1, std::min(corners.corner1.v, corners.corner2.v));
  const int lastV = std::min(grid.mapV, std::max(corners.corner1.v, corners.corner2.v));
  std::vector<CellAddress> cells;
  for (int v = firstV; v <= lastV; ++v) {
    for (int h = firstH; h <= lastH; ++h) {
      if (keep(h, v)) cells.push_back({h, v});
    }
  }
  return cells;
}

}  // namespace

void fillBlock(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  paintAsOneStep(editor, blockCells(editor, [](int, int) { return true; }));
}

void replaceInBlock(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  const LevelGrid& grid = editor.grid;
  const int32_t tile = grid.tilePlane[hit->cell.h][hit->cell.v];
  paintAsOneStep(editor,
                 blockCells(editor, [&](int h, int v) { return grid.tilePlane[h][v] == tile; }));
}

std::vector<CellAddress> floodedCells(const LevelGrid& grid, int h, int v) {
  std::vector<CellAddress> reached;
  if (!inLevel(grid, h, v)) return reached;
  const int32_t tile = grid.tilePlane[h][v];
  std::vector<uint8_t> seen(static_cast<size_t>(kPlaneSize) * kPlaneSize, 0);
  const auto visit = [&](int ch, int cv) {
    if (!inLevel(grid, ch, cv) || grid.tilePlane[ch][cv] != tile) return;
    uint8_t& mark = seen[static_cast<size_t>(ch) * kPlaneSize + cv];
    if (mark != 0) return;
    mark = 1;
    reached.push_back({ch, cv});
  };
  visit(h, v);
  // The list of cells reached is the queue itself: each is looked around once, in turn.
  for (size_t next = 0; next < reached.size(); ++next) {
    const CellAddress cell = reached[next];
    visit(cell.h - 1, cell.v);
    visit(cell.h + 1, cell.v);
    visit(cell.h, cell.v - 1);
    visit(cell.h, cell.v + 1);
  }
  return reached;
}

void floodArea(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  paintAsOneStep(editor, floodedCells(editor.grid, hit->cell.h, hit->cell.v));
}

}  // namespace brimstack
