// The tile atlas: which sheet pixels land in which slot, the offset table, the cutting display
// seen on the screen, drawTile's fallback to tile 0, and sheets that are too tall or too short.
#include "drawing/tile_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "platform/image_block.h"
#include "support/bmp_bytes.h"
#include "support/synthetic_sheet.h"

namespace brimstack {
namespace {

using synthetic::showsTile;
using synthetic::syntheticPixel;
using synthetic::syntheticSheetPixel;

std::span<const uint8_t> slotBytes(const TileAtlas& atlas, int n) {
  return std::span<const uint8_t>(atlas.bytes)
      .subspan(static_cast<size_t>(n) * kTileSlotBytes, kTileSlotBytes);
}

// Expects slot n to hold a captured 16 x 16 block of these pixels and zero in its last 12 bytes.
void expectSlot(const TileAtlas& atlas, int n, uint8_t (*pixelAt)(int n, int px, int py)) {
  const auto slot = slotBytes(atlas, n);
  ASSERT_EQ(slot[0], 129) << n;  // width 16 * 8 + depth code 1
  ASSERT_EQ(slot[1], 0) << n;
  ASSERT_EQ(slot[2], 16) << n;
  ASSERT_EQ(slot[3], 0) << n;
  for (int py = 0; py < kTileSize; ++py) {
    for (int px = 0; px < kTileSize; ++px) {
      ASSERT_EQ(slot[4 + py * kTileSize + px], pixelAt(n, px, py)) << n << ": " << px << "," << py;
    }
  }
  for (int i = kTileImageBytes; i < kTileSlotBytes; ++i) ASSERT_EQ(slot[i], 0) << n;
}

uint8_t blackPixel(int, int, int) { return 0; }

// Records the screen at every present, so that the cutting display can be inspected.
class RecordingPlatform : public HeadlessPlatform {
 public:
  void present() override {
    frames.emplace_back(screen().pixels().begin(), screen().pixels().end());
    HeadlessPlatform::present();
  }
  std::vector<std::vector<uint8_t>> frames;
};

uint8_t framePixel(const std::vector<uint8_t>& frame, int x, int y) {
  return frame[y * kScreenWidth + x];
}

TEST(TileAtlasTest, EveryTileLandsInItsSlotAndOffset) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  for (int n = 0; n < kRealTiles; ++n) expectSlot(atlas, n, syntheticPixel);
  // 897 slots use 243,984 bytes; everything after them stays zero.
  for (size_t i = static_cast<size_t>(kRealTiles) * kTileSlotBytes; i < atlas.bytes.size(); ++i) {
    ASSERT_EQ(atlas.bytes[i], 0) << i;
  }
  EXPECT_EQ(atlas.bytes.size(), 425985u);
  for (int n = 0; n < kTileOffsetCount; ++n) {
    ASSERT_EQ(atlas.tileOffset[n], n < kRealTiles ? 272 * n : 0) << n;
  }
  EXPECT_EQ(atlas.tileOffset[896], 243712);
  EXPECT_EQ(atlas.tileOffset[897], 0);
}

TEST(TileAtlasTest, DrawTileDrawsByNumberAndFallsBackToTileZero) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  struct Case {
    int n;
    int shows;
  };
  // Up to 2176 the offset table names slot 0; beyond it (any 16-bit value from a level file)
  // drawTile still draws tile 0 rather than reading outside the table.
  for (const Case c :
       {Case{0, 0}, Case{1, 1}, Case{500, 500}, Case{896, 896}, Case{897, 0}, Case{2176, 0},
        Case{2177, 0}, Case{65535, 0}, Case{-1, 0}, Case{-32768, 0}}) {
    Screen screen;
    drawTile(screen, atlas, c.n, 100, 200, DrawMode::Opaque);
    EXPECT_TRUE(showsTile(screen, c.shows, 100, 200)) << c.n;
  }
}

TEST(TileAtlasTest, CuttingIsShownStripByStripAndEndsOnAClearScreen) {
  RecordingPlatform platform;
  platform.openScreen(kScreenWidth, kScreenHeight, 8);
  platform.screen().locate(40, 40);
  platform.screen().printText("Level to load? ", Ending::None);
  TileAtlas atlas;
  const ImageBlock sheet = synthetic::makeSyntheticSheet();
  buildTileAtlas(platform.screen(), atlas, sheet.bytes(), [&platform] { platform.present(); });

  // One frame per strip, and one with the reassembled sheet.
  ASSERT_EQ(platform.frames.size(), 70u);

  // After the first strip: the strip at (1, 1) with a stroke across each tile that stays off the
  // tile's first column, and tiles 12, 11 and 10 stacked on the preview box.
  const auto& first = platform.frames.front();
  for (int c = 0; c < kSheetColumns; ++c) {
    const int x0 = 1 + 16 * c;
    for (int y = 1; y <= 16; ++y) {
      ASSERT_EQ(framePixel(first, x0, y), syntheticSheetPixel(x0 - 1, y - 1)) << c << "," << y;
      for (int x = x0 + 1; x <= x0 + 15; ++x) {
        const uint8_t shown = framePixel(first, x, y);
        ASSERT_TRUE(shown == syntheticSheetPixel(x - 1, y - 1) || shown == 1) << x << "," << y;
      }
    }
    EXPECT_EQ(framePixel(first, x0 + 1, 1), 1);
    EXPECT_EQ(framePixel(first, x0 + 15, 16), 1);
  }
  auto showsInFrame = [&](const std::vector<uint8_t>& frame, int n, int x, int y) {
    for (int py = 0; py < 16; ++py) {
      for (int px = 0; px < 16; ++px) {
        if (framePixel(frame, x + px, y + py) != syntheticPixel(n, px, py)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(showsInFrame(first, 12, 250, 250));
  EXPECT_TRUE(showsInFrame(first, 11, 250, 280));
  EXPECT_TRUE(showsInFrame(first, 10, 250, 310));
  for (const auto& [x, y] : {std::pair{200, 200}, {310, 410}, {249, 250}, {266, 250}, {250, 266}}) {
    EXPECT_EQ(framePixel(first, x, y), 1) << x << "," << y;
  }
  EXPECT_EQ(framePixel(first, 311, 300), 0);

  // The last frame: the sheet reassembled from the atlas at (1, 1), clipped at the bottom edge
  // (row 37 shows its top 7 pixel rows), and the loaded sheet itself at (250, 1).
  const auto& last = platform.frames.back();
  for (int y = 1; y < kScreenHeight; ++y) {
    for (int x = 1; x <= kTileSheetWidth; ++x) {
      ASSERT_EQ(framePixel(last, x, y), syntheticSheetPixel(x - 1, y - 1)) << x << "," << y;
      ASSERT_EQ(framePixel(last, 249 + x, y), syntheticSheetPixel(x - 1, y - 1)) << x << "," << y;
    }
  }

  const Screen& screen = platform.screen();
  for (const uint8_t pixel : screen.pixels()) ASSERT_EQ(pixel, 0);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// An 8-bit BMP 208 pixels wide showing the synthetic sheet's pattern.
std::vector<uint8_t> makeSheetBmp(int rows) {
  return makeBmp({kTileSheetWidth, rows, 8, 256},
                 [](int x, int y) -> uint32_t { return syntheticSheetPixel(x, y); });
}

TEST(TileAtlasTest, ASheetTallerThanItsBlockLoadsNothingAndCutsBlackTiles) {
  struct Case {
    int rows;
    BitmapResult result;
  };
  for (const Case c : {Case{kTileSheetMaxRows, BitmapResult::Loaded},
                       Case{kTileSheetMaxRows + 1, BitmapResult::Refused}}) {
    ImageBlock sheet(kTileSheetBytes);
    Palette palette = defaultPalette();
    ASSERT_EQ(loadBitmapBytes(makeSheetBmp(c.rows), sheet.bytes(), palette), c.result) << c.rows;
    auto screen = std::make_unique<Screen>();
    TileAtlas atlas;
    buildTileAtlas(*screen, atlas, sheet.bytes());
    for (int n = 0; n < kRealTiles; ++n) {
      expectSlot(atlas, n, c.result == BitmapResult::Loaded ? syntheticPixel : blackPixel);
    }
  }
  EXPECT_EQ(kTileSheetMaxRows, 2047);
}

TEST(TileAtlasTest, ReadsNothingPastTheEndOfTheSheet) {
  // A sheet whose header promises 1,104 rows but whose bytes end 100 pixels into the second
  // strip: the missing pixels are cut as colour 0.
  const ImageBlock whole = synthetic::makeSyntheticSheet();
  const size_t kept = kBlockHeaderBytes + kTileSheetWidth * 16 + 100;
  const std::vector<uint8_t> shortSheet(whole.bytes().begin(), whole.bytes().begin() + kept);
  auto screen = std::make_unique<Screen>();
  TileAtlas atlas;
  buildTileAtlas(*screen, atlas, shortSheet);
  for (int n = 0; n < kSheetColumns; ++n) expectSlot(atlas, n, syntheticPixel);
  // The 100 bytes cover the top pixel rows of tiles 13..18 and four pixels of tile 19's.
  for (int n = 13; n <= 18; ++n) {
    expectSlot(atlas, n, [](int tile, int px, int py) -> uint8_t {
      return py == 0 ? syntheticPixel(tile, px, py) : 0;
    });
  }
  for (int n = 20; n < kRealTiles; ++n) expectSlot(atlas, n, blackPixel);
}

}  // namespace
}  // namespace brimstack
