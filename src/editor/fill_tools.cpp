// The fill tools over the level grid, through the undo history and the map view.
#include "editor/fill_tools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cell_scan.h"
#include "editor/map_editing.h"
#include "editor/unsaved_work.h"
#include "level/level_rooms.h"
#include "level/tile_catalogue.h"

namespace brimstack {

namespace {

bool inLevel(const LevelGrid& grid, int h, int v) {
  return h >= 1 && v >= 1 && h <= grid.mapH && v <= grid.mapV;
}

// Paints the runs of cells as one undo step, then shows the result and says how many changed.
void paintAsOneStep(Editor& editor, const std::vector<ColumnSpan>& spans,
                    std::optional<int32_t> tileHeld = std::nullopt) {
  EditHistory& history = editor.state.history;
  history.begin(EditAct::Fill, editor.grid);
  const long changed = paintSpans(editor.grid, history, editor.state.currentTile, spans, tileHeld);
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
  const CopyRegion& corners = editor.state.copyRegion;
  const CellRect block = levelCellsBetween(editor.grid, corners.corner1, corners.corner2);
  std::vector<ColumnSpan> spans;
  for (int h = block.firstH; h <= block.lastH; ++h) {
    for (int v = block.firstV; v <= block.lastV; ++v) {
      if (!keep(h, v)) continue;
      int last = v;
      while (last < block.lastV && keep(h, last + 1)) ++last;
      spans.push_back({h, v, last});
      v = last;
    }
  }
  return spans;
}

}  // namespace

long paintSpans(LevelGrid& grid, EditHistory& history, int tile,
                const std::vector<ColumnSpan>& spans, std::optional<int32_t> tileHeld) {
  // What painting the tile writes (see writePaint): the tile itself below the monsters, else the
  // object it places, if any. A run is noted and painted as a whole, one plane of it.
  if (tile < kFirstMonsterTile) return history.paintRuns(grid, false, tile, spans, tileHeld);
  if (const auto code = placementFor(tile)) {
    return history.paintRuns(grid, true, *code, spans, tileHeld);
  }
  return 0;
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
  paintAsOneStep(
      editor, blockSpans(editor, [&](int h, int v) { return grid.tilePlane[h][v] == tile; }), tile);
}

std::vector<ColumnSpan> floodedSpans(const LevelGrid& grid, int h, int v, FloodWork& work) {
  std::vector<ColumnSpan> spans;
  const int width = std::min(grid.mapH, kMaxLevelSize);
  const int height = std::min(grid.mapV, kMaxLevelSize);
  if (h < 1 || v < 1 || h > width || v > height) return spans;
  const int32_t tile = grid.tilePlane[h][v];
  // One bit for each cell that holds the tile and is not yet reached, a column's rows in a few
  // words: finding where a run ends, or the next run beside one, is then a handful of word
  // operations, and the level's tiles are read once. Rows 0 and beyond the level hold no bit, so
  // a span stops there.
  // Every column of the level has its bits set below, so they are not cleared first; the columns
  // beside the level are never looked at.
  const size_t column = scan_cells::kMaskWords;
  std::vector<uint64_t>& open = work.open;
  if (open.size() < column * size_t(width + 2)) open.resize(column * size_t(width + 2));
  for (int x = 1; x <= width; ++x) {
    scan_cells::maskOf(grid.tilePlane[size_t(x)].data(), tile, height,
                       open.data() + size_t(x) * column);
  }
  // Cells from which a span is still to be grown; a span grows up and down its column and seeds
  // the runs of the tile beside it in the columns left and right. No cell is looked at more than a
  // few times, and nothing recurses.
  std::vector<CellAddress>& seeds = work.seeds;
  seeds.assign(1, CellAddress{h, v});
  spans.reserve(size_t(width));
  while (!seeds.empty()) {
    const CellAddress seed = seeds.back();
    seeds.pop_back();
    uint64_t* const cells = open.data() + size_t(seed.h) * column;
    if (!scan_cells::maskHas(cells, seed.v)) continue;
    const int first = scan_cells::maskRunStart(cells, seed.v);
    const int last = scan_cells::maskRunEnd(cells, seed.v) - 1;
    scan_cells::maskClear(cells, first, last);
    spans.push_back({seed.h, first, last});
    for (const int side : {seed.h - 1, seed.h + 1}) {
      if (side < 1 || side > width) continue;
      const uint64_t* const beside = open.data() + size_t(side) * column;
      if (scan_cells::maskEmpty(beside)) continue;  // a column flooded already, most often
      for (int row = first; row <= last;) {
        row = scan_cells::maskNext(beside, row);
        if (row > last) break;
        seeds.push_back({side, row});
        row = scan_cells::maskRunEnd(beside, row);
      }
    }
  }
  return spans;
}

void floodArea(Editor& editor, int x, int y) {
  if (!layout::mapCellsArea.contains(x, y)) return;
  const std::optional<CellHit> hit = cellAt(editor.state, x, y);
  if (!hit || !inLevel(editor.grid, hit->cell.h, hit->cell.v)) return;
  const int32_t tile = editor.grid.tilePlane[hit->cell.h][hit->cell.v];
  paintAsOneStep(editor, floodedSpans(editor.grid, hit->cell.h, hit->cell.v, editor.state.flood),
                 tile);
}

}  // namespace brimstack
