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

// The overlay of each object code as its number in one list, counted from 1: the catalogue's
// symbols, then the door overlay; 0 is none. A door code has no symbol, so its one overlay is the
// door's. The numbers are kept by code for codes 0..255 and the item codes; a cell finds its
// overlay with a load and no branch, whatever the mix of codes in a view.
constexpr size_t kSmallCodes = 256;
constexpr size_t kItemCodes = kLastItemCode - kFirstItemCode + 1;
constexpr size_t kSymbolCount = std::size(kObjectSymbols);
constexpr uint8_t kNoOverlay = 0;
constexpr uint8_t kDoorOverlay = kSymbolCount + 1;
constexpr size_t kOverlayCount = kSymbolCount + 1;
static_assert(kOverlayCount < 255, "every overlay's number fits a cell");

constexpr std::array<uint8_t, kSmallCodes + kItemCodes + 1> makeOverlayTable() {
  std::array<uint8_t, kSmallCodes + kItemCodes + 1> table{};
  table.fill(kNoOverlay);
  for (size_t place = 0; place < kSymbolCount; ++place) {
    const ObjectCode code = kObjectSymbols[place].code;
    const size_t index = code < ObjectCode{kSmallCodes}
                             ? static_cast<size_t>(code)
                             : kSmallCodes + static_cast<size_t>(code - kFirstItemCode);
    table[index] = static_cast<uint8_t>(place + 1);
  }
  return table;
}

constexpr std::array<uint8_t, kSmallCodes + kItemCodes + 1> kOverlayTable = makeOverlayTable();

uint8_t overlayNumber(ObjectCode code) {
  const auto asSmall = static_cast<uint32_t>(code);
  const auto asItem = static_cast<uint32_t>(code) - static_cast<uint32_t>(kFirstItemCode);
  // Any code that is not an item lands on the table's last entry through the min.
  const uint32_t item = kSmallCodes + std::min<uint32_t>(asItem, kItemCodes);
  const uint8_t number = kOverlayTable[asSmall < kSmallCodes ? asSmall : item];
  return isDoorCode(code) ? kDoorOverlay : number;
}

// The images of the tiles and of every overlay, looked up once per drawing; the overlays are the
// list the cells' overlay numbers count in.
class CellImages {
 public:
  explicit CellImages(const TileAtlas& atlas) : tiles_(atlas) {
    for (size_t place = 0; place < kSymbolCount; ++place) {
      overlays_[place] = tiles_[kObjectSymbols[place].tile];
    }
    overlays_[kDoorOverlay - 1] = tiles_[kDoorOverlayTile];
  }
  TileCell operator()(int tile, ObjectCode code) const {
    return {tiles_[tile], overlayNumber(code)};
  }
  std::span<const uint8_t> tile(int n) const { return tiles_[n]; }
  std::span<const std::span<const uint8_t>> overlays() const { return overlays_; }

 private:
  TileImages tiles_;
  std::array<std::span<const uint8_t>, kOverlayCount> overlays_{};
};

}  // namespace

void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y) {
  const MapCellContent cell{tile, code};
  drawMapCells(screen, atlas, {&cell, 1}, 1, x, y);
}

void drawMapCells(Screen& screen, const TileAtlas& atlas, std::span<const MapCellContent> cells,
                  int columns, int x, int y) {
  if (columns <= 0) return;
  // Whole rows at a time, as many as fit a batch, or a long row in pieces; no allocation.
  constexpr size_t kBatch = 1024;
  std::array<TileCell, kBatch> pictures;
  const CellImages images(atlas);
  const auto width = static_cast<size_t>(columns);
  const size_t piece = std::min(width, kBatch);
  const size_t rowsAtOnce = std::max<size_t>(1, kBatch / width);
  for (size_t firstRow = 0; firstRow * width < cells.size(); firstRow += rowsAtOnce) {
    for (size_t from = 0; from < width; from += piece) {
      const size_t along = std::min(piece, width - from);
      size_t count = 0;
      for (size_t row = firstRow; row < firstRow + rowsAtOnce; ++row) {
        for (size_t i = from; i < from + along && row * width + i < cells.size(); ++i) {
          const MapCellContent& cell = cells[row * width + i];
          pictures[count++] = images(cell.tile, cell.code);
        }
      }
      screen.putTiles(x + kTileSize * static_cast<int>(from),
                      y + kTileSize * static_cast<int>(firstRow), static_cast<int>(along),
                      std::span(pictures).first(count), images.overlays());
    }
  }
}

void drawMapView(Screen& screen, const TileAtlas& atlas, const LevelGrid& grid,
                 const MapViewMarks& marks) {
  // The frame and the cells in one drawing, a whole row of the panel at a time: the frame's top
  // row, each row of cells between the frame's left and right pieces, the frame's bottom row.
  constexpr int kPanelCells = layout::viewCols + 2;
  static_assert(layout::viewRows == layout::viewCols, "the frame is square");
  const CellImages images(atlas);
  std::array<TileCell, kPanelCells * kPanelCells> panel;
  for (int along = 0; along < kPanelCells; ++along) {
    panel[static_cast<size_t>(along)] = {
        images.tile(frameRowPiece(FrameRow::Top, along, layout::viewCols))};
    panel[static_cast<size_t>((kPanelCells - 1) * kPanelCells + along)] = {
        images.tile(frameRowPiece(FrameRow::Bottom, along, layout::viewCols))};
  }
  // The planes' addresses, read once: a store into the panel could otherwise be taken to change
  // them, and they would be read again for every cell.
  const auto* const tileColumns = grid.tilePlane.data();
  const auto* const objectColumns = grid.objectPlane.data();
  for (int j = 0; j < layout::viewRows; ++j) {
    TileCell* row = panel.data() + (j + 1) * kPanelCells;
    row[0] = {images.tile(FramePieces::left)};
    row[kPanelCells - 1] = {images.tile(FramePieces::right)};
    const int v = marks.ezoneY + j;
    // Scrolling keeps the view inside the planes for any level of at most 256 x 256; a cell
    // beyond them shows tile 0 and no object.
    if (inPlanes(marks.ezoneX, v) && inPlanes(marks.ezoneX + layout::viewCols - 1, v)) {
      for (int i = 0; i < layout::viewCols; ++i) {
        const int h = marks.ezoneX + i;
        row[i + 1] = images(tileColumns[h][v], objectColumns[h][v]);
      }
    } else {
      for (int i = 0; i < layout::viewCols; ++i) {
        const int h = marks.ezoneX + i;
        const bool inside = inPlanes(h, v);
        row[i + 1] =
            images(inside ? tileColumns[h][v] : 0, inside ? objectColumns[h][v] : kNoObject);
      }
    }
  }
  screen.putTiles(layout::mapViewX, layout::mapViewY, kPanelCells, panel, images.overlays());
  // Over the cells: the door's exit marker and the copy corners, where they are in view.
  const auto drawMarker = [&](CellAddress cell, int tile, DrawMode mode) {
    const int i = cell.h - marks.ezoneX;
    const int j = cell.v - marks.ezoneY;
    if (i >= 0 && i < layout::viewCols && j >= 0 && j < layout::viewRows) {
      drawTile(screen, atlas, tile, layout::mapCellOriginX + kTileSize * i,
               layout::mapCellOriginY + kTileSize * j, mode);
    }
  };
  drawMarker(marks.exitCell, kDoorExitMarkerTile, DrawMode::Transparent);
  drawMarker(marks.corner1, kCopyCornerMarker1, DrawMode::Xor);
  drawMarker(marks.corner2, kCopyCornerMarker2, DrawMode::Xor);
}

}  // namespace brimstack
