// The fill tools over the level grid, through the undo history and the map view.
#include "editor/fill_tools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cell_scan.h"
#include "editor/map_editing.h"
#include "editor/unsaved_work.h"
#include "level/tile_catalogue.h"

namespace brimstack {

namespace {

bool inLevel(const LevelGrid& grid, int h, int v) {
  return h >= 1 && v >= 1 && h <= grid.mapH && v <= grid.mapV;
}

// Paints the runs of cells as one undo step, then shows the result and says how many changed.
void paintAsOneStep(Editor& editor, const std::vector<ColumnSpan>& spans) {
  EditHistory& history = editor.state.history;
  history.begin(EditAct::Fill, editor.grid);
  const long changed = paintSpans(editor.grid, history, editor.state.currentTile, spans);
  // A fill that changed nothing leaves no step behind.
  history.end(editor.grid);
  if (changed > 0) noteEdit(editor);
  editor.state.miniMapStale = true;  // a fill reaches beyond the view
  redrawMapView(editor);
  showAdditionsNotice(
      editor, "filled " + std::to_string(changed) + (changed == 1 ? " cell" : " cells"), true);
}

// The runs down the columns of the level's cells inside the block between the copy corners (in
// either order) that the test keeps.
template <typename Keep>
std::vector<ColumnSpan> blockSpans(const Editor& editor, const Keep& keep) {
  const LevelGrid& grid = editor.grid;
  const CopyRegion& corners = editor.state.copyRegion;
  const int firstH = std::max(1, std::min(corners.corner1.h, corners.corner2.h));
  const int lastH = std::min(grid.mapH, std::max(corners.corner1.h, corners.corner2.h));
  const int firstV = std::max(1, std::min(corners.corner1.v, corners.corner2.v));
  const int lastV = std::min(grid.mapV, std::max(corners.corner1.v, corners.corner2.v));
  std::vector<ColumnSpan> spans;
  for (int h = firstH; h <= lastH; ++h) {
    for (int v = firstV; v <= lastV; ++v) {
      if (!keep(h, v)) continue;
      int last = v;
      while (last < lastV && keep(h, last + 1)) ++last;
      spans.push_back({h, v, last});
      v = last;
    }
  }
  return spans;
}

}  // namespace

long paintSpans(LevelGrid& grid, EditHistory& history, int tile,
                const std::vector<ColumnSpan>& spans) {
  // What painting the tile writes (see writePaint): the tile itself below the monsters, else the
  // object it places, if any. A run is noted and painted as a whole, one plane of it.
  Plane* plane = nullptr;
  int32_t value = 0;
  if (tile < kFirstMonsterTile) {
    plane = &grid.tilePlane;
    value = tile;
  } else if (const auto code = placementFor(tile)) {
    plane = &grid.objectPlane;
    value = *code;
  } else {
    return 0;
  }
  long changed = 0;
  for (const ColumnSpan& span : spans) {
    history.noteCells(grid, span.h, span.firstV, span.h, span.lastV);
    int32_t* const column = (*plane)[size_t(span.h)].data() + span.firstV;
    const size_t count = size_t(span.lastV - span.firstV + 1);
    changed += long(scan_cells::countOther(column, count, value));
    std::fill(column, column + count, value);
  }
  return changed;
}

void fillBlock(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  paintAsOneStep(editor, blockSpans(editor, [](int, int) { return true; }));
}

void replaceInBlock(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  const LevelGrid& grid = editor.grid;
  const int32_t tile = grid.tilePlane[hit->cell.h][hit->cell.v];
  paintAsOneStep(editor,
                 blockSpans(editor, [&](int h, int v) { return grid.tilePlane[h][v] == tile; }));
}

std::vector<ColumnSpan> floodedSpans(const LevelGrid& grid, int h, int v) {
  std::vector<ColumnSpan> spans;
  const int width = std::min(grid.mapH, kMaxLevelSize);
  const int height = std::min(grid.mapV, kMaxLevelSize);
  if (h < 1 || v < 1 || h > width || v > height) return spans;
  const int32_t tile = grid.tilePlane[h][v];
  // A copy of the level's tiles in which every cell reached is overwritten by another value, so
  // that "holds the tile and not yet reached" is one comparison and a scan looks at four cells at
  // once. Rows 0 and height + 1 of each column hold that other value too: a span stops there.
  const int32_t reached = ~tile;
  const size_t column = size_t(height) + 2;
  std::vector<int32_t> open(column * size_t(width + 2), reached);
  for (int x = 1; x <= width; ++x) {
    std::copy_n(grid.tilePlane[size_t(x)].data() + 1, height, open.data() + size_t(x) * column + 1);
  }
  // Cells from which a span is still to be grown; a span grows up and down its column, where the
  // cells lie side by side, and seeds the runs of the tile beside it in the columns left and
  // right. No cell is looked at more than a few times, and nothing recurses.
  std::vector<CellAddress> seeds{{h, v}};
  while (!seeds.empty()) {
    const CellAddress seed = seeds.back();
    seeds.pop_back();
    int32_t* const cells = open.data() + size_t(seed.h) * column;
    if (cells[seed.v] != tile) continue;
    const int first = seed.v - int(scan_cells::runBackOf(cells + seed.v, size_t(seed.v), tile));
    const int last =
        seed.v + int(scan_cells::runOf(cells + seed.v, column - size_t(seed.v), tile)) - 1;
    std::fill(cells + first, cells + last + 1, reached);
    spans.push_back({seed.h, first, last});
    for (const int side : {seed.h - 1, seed.h + 1}) {
      if (side < 1 || side > width) continue;
      const int32_t* const beside = open.data() + size_t(side) * column;
      for (int row = first; row <= last;) {
        row += int(scan_cells::runOf(beside + row, size_t(last - row + 1), tile, false));
        if (row > last) break;
        seeds.push_back({side, row});
        row += int(scan_cells::runOf(beside + row, size_t(last - row + 1), tile));
      }
    }
  }
  return spans;
}

void floodArea(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  paintAsOneStep(editor, floodedSpans(editor.grid, hit->cell.h, hit->cell.v));
}

}  // namespace brimstack
