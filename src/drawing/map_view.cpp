// Drawing the map view. It runs on every scroll and every paint, so it draws straight from the
// planes without allocating.
#include "drawing/map_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "drawing/frame.h"
#include "drawing/screen_layout.h"

namespace brimstack {

namespace {

// The overlay of each object code as a place in one list: the catalogue's symbols, then the door
// overlay, then none. A door code has no symbol, so its one overlay is the door's. The places
// are kept by code for codes 0..255 and the item codes; a cell finds its overlay's image with
// two loads and no branch, whatever the mix of codes in a view.
constexpr size_t kSmallCodes = 256;
constexpr size_t kItemCodes = kLastItemCode - kFirstItemCode + 1;
constexpr size_t kSymbolCount = std::size(kObjectSymbols);
constexpr uint8_t kDoorPlace = kSymbolCount;
constexpr uint8_t kNoOverlay = kSymbolCount + 1;
static_assert(kNoOverlay < 255, "a place fits a byte");

constexpr std::array<uint8_t, kSmallCodes + kItemCodes + 1> makePlaceTable() {
  std::array<uint8_t, kSmallCodes + kItemCodes + 1> table{};
  table.fill(kNoOverlay);
  for (size_t place = 0; place < kSymbolCount; ++place) {
    const ObjectCode code = kObjectSymbols[place].code;
    const size_t index = code < ObjectCode{kSmallCodes}
                             ? static_cast<size_t>(code)
                             : kSmallCodes + static_cast<size_t>(code - kFirstItemCode);
    table[index] = static_cast<uint8_t>(place);
  }
  return table;
}

constexpr std::array<uint8_t, kSmallCodes + kItemCodes + 1> kPlaceTable = makePlaceTable();

size_t overlayPlace(ObjectCode code) {
  const auto asSmall = static_cast<uint32_t>(code);
  const auto asItem = static_cast<uint32_t>(code) - static_cast<uint32_t>(kFirstItemCode);
  // Any code that is not an item lands on the table's last entry through the min.
  const uint32_t item = kSmallCodes + std::min<uint32_t>(asItem, kItemCodes);
  const size_t place = kPlaceTable[asSmall < kSmallCodes ? asSmall : item];
  return isDoorCode(code) ? kDoorPlace : place;
}

// The images of the tiles and of every overlay, looked up once per drawing.
class CellImages {
 public:
  explicit CellImages(const TileAtlas& atlas) : tiles_(atlas) {
    for (size_t place = 0; place < kSymbolCount; ++place) {
      overlays_[place] = tiles_[kObjectSymbols[place].tile];
    }
    overlays_[kDoorPlace] = tiles_[kDoorOverlayTile];
  }
  TileWithOverlay operator()(int tile, ObjectCode code) const {
    return {tiles_[tile], overlays_[overlayPlace(code)]};
  }
  std::span<const uint8_t> tile(int n) const { return tiles_[n]; }

 private:
  TileImages tiles_;
  std::array<std::span<const uint8_t>, kNoOverlay + 1> overlays_{};  // none: an empty image
};

}  // namespace

void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y) {
  const MapCellContent cell{tile, code};
  drawMapCellRow(screen, atlas, {&cell, 1}, x, y);
}

void drawMapCellRow(Screen& screen, const TileAtlas& atlas, std::span<const MapCellContent> cells,
                    int x, int y) {
  // The tiles and their overlays in one pass over the row, which blends each pixel row once:
  // with an object on every cell a redraw then costs little more than copying the cells.
  constexpr size_t kBatch = kScreenWidth / kTileSize;
  std::array<TileWithOverlay, kBatch> pictures;
  const CellImages images(atlas);
  for (size_t first = 0; first < cells.size(); first += kBatch) {
    const size_t count = std::min(kBatch, cells.size() - first);
    for (size_t i = 0; i < count; ++i) {
      pictures[i] = images(cells[first + i].tile, cells[first + i].code);
    }
    screen.putTileRow(x + kTileSize * static_cast<int>(first), y,
                      std::span(pictures).first(count));
  }
}

void drawMapView(Screen& screen, const TileAtlas& atlas, const LevelGrid& grid,
                 const MapViewMarks& marks) {
  // The frame and the cells a whole row of the panel at a time: the frame's top row, then each
  // row of cells between its left and right pieces, then its bottom row.
  drawFrameRow(screen, atlas, layout::mapViewX, layout::mapViewY, layout::viewCols, FrameRow::Top);
  const CellImages images(atlas);
  std::array<TileWithOverlay, layout::viewCols + 2> row;
  row.front() = {images.tile(FramePieces::left), {}};
  row.back() = {images.tile(FramePieces::right), {}};
  // The planes' addresses, read once for the same reason as the atlas's.
  const auto* const tileColumns = grid.tilePlane.data();
  const auto* const objectColumns = grid.objectPlane.data();
  for (int j = 0; j < layout::viewRows; ++j) {
    const int y = layout::mapCellOriginY + kTileSize * j;
    const int v = marks.ezoneY + j;
    for (int i = 0; i < layout::viewCols; ++i) {
      // Scrolling keeps the view inside the planes for any level of at most 256 x 256; a cell
      // beyond them shows tile 0 and no object.
      const int h = marks.ezoneX + i;
      const bool inside = inPlanes(h, v);
      const ObjectCode code = inside ? objectColumns[h][v] : kNoObject;
      row[static_cast<size_t>(i) + 1] = images(inside ? tileColumns[h][v] : 0, code);
    }
    screen.putTileRow(layout::mapViewX, y, row);
    // Over the row: each marker that lies in it.
    const auto drawMarkerInRow = [&](CellAddress cell, int tile, DrawMode mode) {
      const int i = cell.h - marks.ezoneX;
      if (cell.v == v && i >= 0 && i < layout::viewCols) {
        drawTile(screen, atlas, tile, layout::mapCellOriginX + kTileSize * i, y, mode);
      }
    };
    drawMarkerInRow(marks.exitCell, kDoorExitMarkerTile, DrawMode::Transparent);
    drawMarkerInRow(marks.corner1, kCopyCornerMarker1, DrawMode::Xor);
    drawMarkerInRow(marks.corner2, kCopyCornerMarker2, DrawMode::Xor);
  }
  drawFrameRow(screen, atlas, layout::mapViewX, layout::mapCellOriginY + kTileSize * layout::viewRows,
               layout::viewCols, FrameRow::Bottom);
}

}  // namespace brimstack
