// The selector panels: where their tiles and frame pieces land and which win where they overlap,
// the shifted pick squares, the paging limits, and the current tile's preview.
#include "drawing/panels.h"

#include <gtest/gtest.h>

#include "drawing/screen_layout.h"
#include "support/synthetic_sheet.h"

namespace brimstack {
namespace {

using synthetic::screenSquare;
using synthetic::showsTile;
using synthetic::tilePixels;

constexpr uint8_t kUnderneath = 99;  // what the window held before the panel was drawn

Screen filledScreen() {
  Screen screen;
  screen.drawLine(0, 0, kScreenWidth - 1, kScreenHeight - 1, kUnderneath, LineShape::FilledBox);
  return screen;
}

TEST(PanelsTest, TileSelectorShowsItsPageInsideAClosedFrame) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  Screen screen = filledScreen();
  drawTileSelector(screen, atlas, 13);
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 13; ++c) {
      ASSERT_TRUE(showsTile(screen, 13 + 13 * r + c, 428 + 17 * c, 28 + 17 * r)) << c << "," << r;
    }
  }
  EXPECT_TRUE(showsTile(screen, FramePieces::topLeft, 410, 10));
  EXPECT_TRUE(showsTile(screen, FramePieces::topRight, 650, 10));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomLeft, 410, 250));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomRight, 650, 250));
  for (int k = 0; k <= 13; ++k) {
    EXPECT_TRUE(showsTile(screen, FramePieces::top, 426 + 16 * k, 10)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::bottom, 426 + 16 * k, 250)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::left, 410, 26 + 16 * k)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::right, 650, 26 + 16 * k)) << k;
  }
  // The gaps between tiles and the margin inside the frame are not drawn.
  for (const auto& [x, y] : {std::pair{444, 28}, {428, 44}, {426, 26}, {427, 100}, {648, 248}}) {
    EXPECT_EQ(screen.pixel(x, y), kUnderneath) << x << "," << y;
  }
  EXPECT_EQ(screen.pixel(666, 100), kUnderneath);
  EXPECT_EQ(screen.pixel(500, 266), kUnderneath);
}

TEST(PanelsTest, MonsterSelectorsFrameCoversTheLowestRowsOfItsLastTileRow) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  Screen screen = filledScreen();
  drawMonsterSelector(screen, atlas);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 13; ++c) {
      const int tile = 858 + 13 * r + c;
      // Rows 3 and 4 hold numbers past the last real tile: they show tile 0.
      ASSERT_TRUE(showsTile(screen, tile < kRealTiles ? tile : 0, 428 + 17 * c, 288 + 17 * r))
          << c << "," << r;
    }
  }
  // The last tile row (y 356..371) shows its top ten pixel rows; y 366..371 belong to the
  // frame's bottom row, whose corners also cover the sixth side pieces.
  const auto bottomEdge = tilePixels(FramePieces::bottom);
  const auto tileZero = tilePixels(0);
  for (int x = 428; x <= 647; ++x) {
    if ((x - 428) % 17 == 16) continue;  // the gap column
    for (int y = 356; y <= 371; ++y) {
      const uint8_t expected = y < 366 ? tileZero[(y - 356) * 16 + (x - 428) % 17]
                                       : bottomEdge[(y - 366) * 16 + (x - 426) % 16];
      ASSERT_EQ(screen.pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(showsTile(screen, FramePieces::topLeft, 410, 270));
  EXPECT_TRUE(showsTile(screen, FramePieces::topRight, 650, 270));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomLeft, 410, 366));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomRight, 650, 366));
  for (int k = 0; k <= 13; ++k) {
    EXPECT_TRUE(showsTile(screen, FramePieces::top, 426 + 16 * k, 270)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::bottom, 426 + 16 * k, 366)) << k;
  }
  for (int k = 0; k <= 4; ++k) {
    EXPECT_TRUE(showsTile(screen, FramePieces::left, 410, 286 + 16 * k)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::right, 650, 286 + 16 * k)) << k;
  }
  EXPECT_EQ(screen.pixel(500, 382), kUnderneath);
}

TEST(PanelsTest, PickSquaresAreShiftedOnePixelRightAndDown) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  constexpr int kUnchanged = 4321;
  enum Panel { Tiles, Monsters };
  struct Case {
    Panel panel;
    int x;
    int y;
    int picked;
  };
  // The Tiles Selector shows its page from tile 13 here.
  const Case cases[] = {
      {Tiles, 428, 28, kUnchanged},  // the first tile's top-left pixel
      {Tiles, 429, 29, 13},
      {Tiles, 444, 44, 13},          // the gap pixel below and right of the first tile
      {Tiles, 445, 30, kUnchanged},  // the second tile's left column
      {Tiles, 647, 29, 25},          // the last tile of the first row
      {Tiles, 648, 29, kUnchanged},  // outside the panel
      {Tiles, 647, 247, 181},
      {Tiles, 500, 248, kUnchanged},
      {Monsters, 429, 289, 858},
      {Monsters, 647, 289, 870},
      {Monsters, 429, 340, 897},  // past the last real tile, still picked by number
      {Monsters, 429, 371, 910},  // the last tile row reaches y = 371
      {Monsters, 647, 371, 922},
      {Monsters, 429, 372, kUnchanged},
  };
  for (const Case& c : cases) {
    Screen screen;
    int currentTile = kUnchanged;
    if (c.panel == Tiles) {
      pickFromTileSelector(screen, atlas, c.x, c.y, 13, currentTile);
    } else {
      pickFromMonsterSelector(c.x, c.y, currentTile);
    }
    EXPECT_EQ(currentTile, c.picked) << c.x << "," << c.y;
  }
}

TEST(PanelsTest, ATileSelectorPickShowsThePreviewAtOnce) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  Screen screen;
  int currentTile = 0;
  pickFromTileSelector(screen, atlas, 430, 50, 0, currentTile);
  EXPECT_EQ(currentTile, 13);
  EXPECT_TRUE(showsTile(screen, 13, 650, 450));

  // The Monster Selector's pick leaves the preview to the next repaint of the controls.
  Screen untouched;
  pickFromMonsterSelector(430, 290, currentTile);
  EXPECT_EQ(currentTile, 858);
  EXPECT_EQ(screenSquare(untouched, 650, 450), synthetic::TilePixels{});
  drawCurrentTilePreview(untouched, atlas, 900);
  EXPECT_TRUE(showsTile(untouched, 0, 650, 450));
}

TEST(PanelsTest, PagingStaysWithinTheFirstAndLastPageAndRedraws) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  struct Case {
    PageCommand command;
    int from;
    int to;
  };
  for (const Case c :
       {Case{PageCommand::RowUp, 13, 0}, Case{PageCommand::RowUp, 0, 0},
        Case{PageCommand::RowDown, 676, 689}, Case{PageCommand::RowDown, 689, 689},
        Case{PageCommand::RowDown, 0, 13}, Case{PageCommand::PageUp, 182, 13},
        Case{PageCommand::PageUp, 13, 0}, Case{PageCommand::PageDown, 507, 676},
        Case{PageCommand::PageDown, 520, 689}, Case{PageCommand::PageDown, 676, 689}}) {
    Screen screen;
    int selectorFirst = c.from;
    pageTileSelector(screen, atlas, c.command, selectorFirst);
    EXPECT_EQ(selectorFirst, c.to) << static_cast<int>(c.command) << " from " << c.from;
    EXPECT_TRUE(showsTile(screen, c.to, 428, 28)) << c.from;
    EXPECT_TRUE(showsTile(screen, c.to + 168, 632, 232)) << c.from;
  }
  // The last page ends just below the monster tiles.
  EXPECT_EQ(689 + 168, kFirstMonsterTile - 1);
}

}  // namespace
}  // namespace brimstack
