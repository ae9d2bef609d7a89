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

// Paints the cells that forEachCell names (calling its argument with each h and v) as one undo
// step, then shows the result and says how many changed.
template <typename ForEachCell>
void paintAsOneStep(Editor& editor, const ForEachCell& forEachCell) {
  LevelGrid& grid = editor.grid;
  EditHistory& history = editor.state.history;
  const int tile = editor.state.currentTile;
  history.begin(EditAct::Fill, grid);
  long changed = 0;
  forEachCell([&](int h, int v) {
    const int32_t tileBefore = grid.tilePlane[h][v];
    const int32_t objectBefore = grid.objectPlane[h][v];
    history.noteCell(grid, h, v);
    writePaint(grid, h, v, tile);
    changed += grid.tilePlane[h][v] != tileBefore || grid.objectPlane[h][v] != objectBefore;
  });
  // A fill that changed nothing leaves no step behind.
  history.end(grid);
  if (changed > 0) noteEdit(editor);
  editor.state.miniMapStale = true;  // a fill reaches beyond the view
  redrawMapView(editor);
  showAdditionsNotice(
      editor, "filled " + std::to_string(changed) + (changed == 1 ? " cell" : " cells"), true);
}

template <typename Cells>
auto eachOf(const Cells& cells) {
  return [&cells](const auto& paint) {
    for (const CellAddress& cell : cells) paint(cell.h, cell.v);
  };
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
  paintAsOneStep(editor, eachOf(blockCells(editor, [](int, int) { return true; })));
}

void replaceInBlock(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  const LevelGrid& grid = editor.grid;
  const int32_t tile = grid.tilePlane[hit->cell.h][hit->cell.v];
  paintAsOneStep(editor, eachOf(blockCells(
                             editor, [&](int h, int v) { return grid.tilePlane[h][v] == tile; })));
}

std::vector<ColumnSpan> floodedSpans(const LevelGrid& grid, int h, int v) {
  std::vector<ColumnSpan> spans;
  const int width = std::min(grid.mapH, kMaxLevelSize);
  const int height = std::min(grid.mapV, kMaxLevelSize);
  if (h < 1 || v < 1 || h > width || v > height) return spans;
  const int32_t tile = grid.tilePlane[h][v];
  std::vector<uint8_t> seen(static_cast<size_t>(kPlaneSize) * kPlaneSize, 0);
  // Cells from which a span is still to be grown; a span grows up and down its column, where the
  // plane's cells lie side by side, and seeds the runs of the tile beside it in the columns left
  // and right. No cell is looked at more than a few times, and nothing recurses.
  std::vector<CellAddress> seeds{{h, v}};
  while (!seeds.empty()) {
    const CellAddress seed = seeds.back();
    seeds.pop_back();
    const int32_t* const column = grid.tilePlane[seed.h].data();
    uint8_t* const columnSeen = seen.data() + size_t(seed.h) * kPlaneSize;
    if (columnSeen[seed.v] != 0 || column[seed.v] != tile) continue;
    int first = seed.v;
    while (first > 1 && column[first - 1] == tile && columnSeen[first - 1] == 0) --first;
    int last = seed.v;
    while (last < height && column[last + 1] == tile && columnSeen[last + 1] == 0) ++last;
    std::fill(columnSeen + first, columnSeen + last + 1, uint8_t{1});
    spans.push_back({seed.h, first, last});
    for (const int side : {seed.h - 1, seed.h + 1}) {
      if (side < 1 || side > width) continue;
      const int32_t* const beside = grid.tilePlane[side].data();
      const uint8_t* const besideSeen = seen.data() + size_t(side) * kPlaneSize;
      for (int row = first; row <= last; ++row) {
        if (beside[row] != tile || besideSeen[row] != 0) continue;
        seeds.push_back({side, row});
        while (row < last && beside[row + 1] == tile && besideSeen[row + 1] == 0) ++row;
      }
    }
  }
  return spans;
}

void floodArea(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  const std::vector<ColumnSpan> spans = floodedSpans(editor.grid, hit->cell.h, hit->cell.v);
  paintAsOneStep(editor, [&spans](const auto& paint) {
    for (const ColumnSpan& span : spans) {
      for (int v = span.firstV; v <= span.lastV; ++v) paint(span.h, v);
    }
  });
}

}  // namespace brimstack
