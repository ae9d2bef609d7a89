// Cutting the tile sheet into the atlas, and drawing tiles by number.
#include "drawing/tile_atlas.h"

#include <cassert>

#include "platform/image_block.h"

namespace brimstack {

namespace {

// The cutting display: the current strip at the top-left, the last three tiles captured stacked
// at the preview position on a box of colour 1.
constexpr int kStripX = 1;
constexpr int kStripY = 1;
constexpr int kCuttingColour = 1;
constexpr int kPreviewBoxLeft = 200;
constexpr int kPreviewBoxTop = 200;
constexpr int kPreviewBoxRight = 310;
constexpr int kPreviewBoxBottom = 410;
constexpr int kPreviewX = 250;
constexpr int kPreviewY = 250;
constexpr int kPreviewStep = 30;
constexpr int kPreviewTiles = 3;
// Where the loaded sheet is shown beside the reassembled one at the end.
constexpr int kSheetShownX = 250;
constexpr int kSheetShownY = 1;

std::span<uint8_t> slot(TileAtlas& atlas, int n) {
  assert(n >= 0 && n < kRealTiles && "only the real tiles have slots");
  return std::span<uint8_t>(atlas.bytes)
      .subspan(static_cast<size_t>(n) * kTileSlotBytes, kTileSlotBytes);
}

}  // namespace

void buildTileAtlas(Screen& screen, TileAtlas& atlas, std::span<const uint8_t> tileSheet,
                    const std::function<void()>& showProgress) {
  size_t next = kBlockHeaderBytes;  // the next sheet pixel byte, taken strip after strip
  for (int strip = 0; strip < kSheetTileRows; ++strip) {
    for (int y = kStripY; y < kStripY + kTileSize; ++y) {
      for (int x = kStripX; x < kStripX + kTileSheetWidth; ++x) {
        const uint8_t pixel = next < tileSheet.size() ? tileSheet[next] : 0;
        ++next;
        screen.setPixel(x, y, pixel);
      }
    }
    for (int column = 0; column < kSheetColumns; ++column) {
      const int x0 = kStripX + kTileSize * column;
      const int k = kSheetColumns * strip + column;
      [[maybe_unused]] const bool captured =
          screen.getBlock(x0, kStripY, x0 + kTileSize - 1, kStripY + kTileSize - 1, slot(atlas, k));
      assert(captured && "a tile's square lies on the screen and fits its slot");
      // The stroke starts one column in, so it never touches the next tile's square.
      screen.drawLine(x0 + 1, kStripY, x0 + kTileSize - 1, kStripY + kTileSize - 1, kCuttingColour,
                      LineShape::Line);
      screen.drawLine(kPreviewBoxLeft, kPreviewBoxTop, kPreviewBoxRight, kPreviewBoxBottom,
                      kCuttingColour, LineShape::FilledBox);
      for (int back = 0; back < kPreviewTiles && k - back >= 0; ++back) {
        screen.putBlock(kPreviewX, kPreviewY + kPreviewStep * back, slot(atlas, k - back),
                        DrawMode::Opaque);
      }
    }
    if (showProgress) showProgress();
  }

  // Reassemble the sheet from the atlas; rows below the window's edge are clipped.
  for (int row = 0; row < kSheetTileRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column) {
      const int n = kSheetColumns * row + column;
      screen.putBlock(kStripX + kTileSize * column, kStripY + kTileSize * row, slot(atlas, n),
                      DrawMode::Opaque);
      atlas.tileOffset[n] = kTileSlotBytes * n;
    }
  }
  screen.putBlock(kSheetShownX, kSheetShownY, tileSheet, DrawMode::Opaque);
  if (showProgress) showProgress();
  screen.clearScreen();
}

}  // namespace brimstack
