// The shared screen: drawing modes, clipping, block capture and the text grid's cursor rules.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/argb_frame.h"
#include "platform/image_block.h"
#include "screen_paths.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

// A block of the given size whose pixels count up from 1, with some colour-0 pixels.
std::vector<uint8_t> makeBlock(int width, int height, int zeroEvery = 0) {
  // One byte per pixel follows the header, row by row, so pixel (x, y) of the block sits at
  // kBlockHeaderBytes + y * width + x. The tests below index their blocks the same way.
  std::vector<uint8_t> bytes(kBlockHeaderBytes + width * height);
  writeBlockHeader(bytes, width, height, kDepthCaptured);
  // Colours run from 1 to 250 and then start again at 1, so a 0 appears only where zeroEvery asks
  // for it. With zeroEvery 3 the block starts 0, 2, 3, 0, 5, 6. Testing zeroEvery against 0 first
  // also keeps the remainder from dividing by zero.
  for (int i = 0; i < width * height; ++i) {
    bytes[kBlockHeaderBytes + i] =
        static_cast<uint8_t>((zeroEvery != 0 && i % zeroEvery == 0) ? 0 : 1 + i % 250);
  }
  return bytes;
}

// The modes run in sequence over one screen, and each step relies on what the one before it left.
// The box of colour 200 gives the transparent draw something to show through its zeros.
TEST(ScreenTest, PutBlockModes) {
  Screen screen;
  const auto block = makeBlock(4, 3, 2);
  screen.drawLine(0, 0, 10, 10, 200, LineShape::FilledBox);
  screen.putBlock(1, 1, block, DrawMode::Transparent);
  for (int i = 0; i < 12; ++i) {
    const uint8_t source = block[kBlockHeaderBytes + i];
    // Pixel i of the 4 by 3 block lands at column 1 + i % 4 and row 1 + i / 4. Even values of i
    // are colour 0 here, so those places must still show the box's 200.
    EXPECT_EQ(screen.pixel(1 + i % 4, 1 + i / 4), source == 0 ? 200 : source) << i;
  }
  // The opaque draw makes the screen equal to the block, zeros included. Drawing the same block
  // with Xor then cancels every value against itself, which is why all twelve pixels must be 0.
  screen.putBlock(1, 1, block, DrawMode::Opaque);
  screen.putBlock(1, 1, block, DrawMode::Xor);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(screen.pixel(1 + i % 4, 1 + i / 4), 0) << i;
  // The block covers columns 1 to 4, so column 5 is the first one to its right and must keep the
  // box's colour.
  EXPECT_EQ(screen.pixel(5, 1), 200);
}

// Clipping must drop the hidden part of the block without shifting the rest. The checks therefore
// name the exact source pixel expected at each place.
TEST(ScreenTest, PutBlockClipsOnEverySide) {
  Screen screen;
  const auto block = makeBlock(4, 4);
  screen.putBlock(-2, -3, block, DrawMode::Opaque);
  // At (-2, -3) the block loses two columns and three rows, so the screen's corner shows source
  // column 2 of row 3: index 3 * 4 + 2 = 14, whose colour is 15. Just two pixels remain visible,
  // and (2, 0) is already beyond them.
  EXPECT_EQ(screen.pixel(0, 0), block[kBlockHeaderBytes + 3 * 4 + 2]);
  EXPECT_EQ(screen.pixel(1, 0), block[kBlockHeaderBytes + 3 * 4 + 3]);
  EXPECT_EQ(screen.pixel(2, 0), 0);
  screen.putBlock(798, 598, block, DrawMode::Opaque);
  // Placed at (798, 598), the block has a 2 by 2 corner on the screen, and the last pixel shows
  // source column 1 of row 1, colour 6.
  EXPECT_EQ(screen.pixel(799, 599), block[kBlockHeaderBytes + 1 * 4 + 1]);
  screen.putBlock(5000, -5000, block, DrawMode::Opaque);  // entirely outside: nothing
}

TEST(ScreenTest, EmptyOrShortBlocksDrawNothing) {
  Screen screen;
  // Both zero-sized blocks carry 16 bytes of colour 7 after their header, so a draw that trusted
  // the buffer's length instead of the header would leave visible marks.
  std::vector<uint8_t> zeroWide(20, 7);
  writeBlockHeader(zeroWide, 0, 4, 0);
  std::vector<uint8_t> zeroHigh(20, 7);
  writeBlockHeader(zeroHigh, 4, 0, 0);
  auto lying = makeBlock(4, 4);
  // The header now promises 40 * 40 = 1600 pixels while 16 are present. Such a block has to be
  // refused whole, since drawing it would read past the buffer.
  writeBlockHeader(lying, 40, 40, 1);  // claims more pixels than its buffer holds
  const uint64_t before = screen.changeCount();
  for (const auto* block : {&zeroWide, &zeroHigh, &lying}) {
    screen.putBlock(0, 0, *block, DrawMode::Opaque);
  }
  // An unchanged count shows more than unchanged pixels would: a refused block must not be
  // reported as a change either.
  EXPECT_EQ(screen.changeCount(), before);
  EXPECT_EQ(screen.pixel(0, 0), 0);
}

TEST(ScreenTest, GetBlockCapturesWithDepthOne) {
  Screen screen;
  screen.setPixel(10, 20, 33);
  screen.setPixel(12, 21, 300);  // colours are taken modulo 256
  // The corners are inclusive, so columns 10 to 12 and rows 20 to 21 make 3 by 2 pixels, plus four
  // header bytes.
  std::vector<uint8_t> block(4 + 3 * 2);
  ASSERT_TRUE(screen.getBlock(10, 20, 12, 21, block));
  // The header holds two little-endian words. The first is the width times 8 plus the depth, here
  // 3 * 8 + 1 = 25, and the second is the height in rows.
  EXPECT_EQ(block[0] | (block[1] << 8), 3 * 8 + 1);
  EXPECT_EQ(block[2] | (block[3] << 8), 2);
  EXPECT_EQ(block[4], 33);
  // The last pixel, (12, 21), is number 5 of the block and so byte 4 + 5 = 9. Its colour 300 was
  // stored as 300 - 256 = 44.
  EXPECT_EQ(block[9], 44);
}

TEST(ScreenTest, GetBlockRefusals) {
  Screen screen;
  struct Case {
    int x1, y1, x2, y2;
    size_t capacity;
  };
  // One case for each edge of the screen, one for a buffer a byte too small, and one with its
  // corners reversed. A 16 by 16 capture needs 4 + 256 = 260 bytes, so 259 must fail.
  const Case cases[] = {
      {-1, 0, 15, 15, 1000},   {0, -1, 15, 15, 1000}, {785, 0, 800, 15, 1000},
      {0, 585, 15, 600, 1000}, {0, 0, 15, 15, 259},   {5, 0, 4, 0, 1000},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block(c.capacity, 0xAB);
    EXPECT_FALSE(screen.getBlock(c.x1, c.y1, c.x2, c.y2, block)) << c.x1 << "," << c.y1;
    // A refusal has to leave the caller's buffer as it was, with no header or partial rows
    // written, so the fill value must survive in every byte.
    for (uint8_t byte : block) ASSERT_EQ(byte, 0xAB);
  }
  std::vector<uint8_t> exact(260);
  // The accepted counterpart touches the last column and the last row and has exactly the 260
  // bytes needed, which pins both limits from the other side.
  EXPECT_TRUE(screen.getBlock(784, 584, 799, 599, exact));
}

TEST(ScreenTest, LinesBoxesAndClipping) {
  Screen screen;
  screen.drawLine(400, 0, 400, 600, 7, LineShape::Line);  // end point one row below: clipped
  EXPECT_EQ(screen.pixel(400, 0), 7);
  EXPECT_EQ(screen.pixel(400, 599), 7);
  screen.drawLine(3, 3, 0, 0, -1, LineShape::Line);  // both ends included, colour modulo 256
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(screen.pixel(i, i), 255);
  // A Box draws its outline alone: opposite corners are set while (12, 11), inside it, stays 0.
  screen.drawLine(10, 10, 14, 13, 5, LineShape::Box);
  EXPECT_EQ(screen.pixel(10, 10), 5);
  EXPECT_EQ(screen.pixel(14, 13), 5);
  EXPECT_EQ(screen.pixel(12, 11), 0);
  // The box runs off the left and bottom edges, leaving columns 0 to 5 and rows 590 to 599. Column
  // 6 shows that clipping the left side did not push the right side outward.
  screen.drawLine(-10, 590, 5, 700, 9, LineShape::FilledBox);
  EXPECT_EQ(screen.pixel(0, 599), 9);
  EXPECT_EQ(screen.pixel(5, 590), 9);
  EXPECT_EQ(screen.pixel(6, 590), 0);
}

TEST(ScreenTest, NumbersAndEndings) {
  Screen screen;
  screen.locate(3, 1);
  screen.printNumber(100, Ending::None);
  screen.printNumber(0, Ending::None);
  screen.printNumber(-5, Ending::Newline);
  // Zero and positive numbers take a leading space where a minus sign would stand, and nothing
  // follows the digits. The three prints join as " 100", " 0" and "-5".
  EXPECT_EQ(textAt(screen, 3, 1, 8), " 100 0-5");
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenTest, NextZoneFromColumns) {
  struct Case {
    int from;
    int expected;
  };
  // Zones are 14 columns wide and start at 1, 15, 29, 43 and so on. From column 14 the next start
  // is one step away, but from 15, itself a start, the cursor must cross a full zone to 29.
  for (const Case c : {Case{1, 15}, Case{14, 15}, Case{15, 29}, Case{28, 29}, Case{29, 43}}) {
    Screen screen;
    // Text row 1 covers pixel rows 0 to 7. Filling them first means the cells read back as spaces
    // only if the move to the next zone really paints over them.
    screen.drawLine(0, 0, 799, 7, 3, LineShape::FilledBox);
    screen.locate(1, c.from);
    screen.printText("", Ending::NextZone);
    EXPECT_EQ(screen.cursorColumn(), c.expected) << c.from;
    // the spaces paint their cells
    EXPECT_EQ(textAt(screen, 1, c.from, c.expected - c.from),
              std::string(c.expected - c.from, ' '));
  }
}

TEST(ScreenTest, CursorRulesAtTheGridEdge) {
  Screen screen;
  screen.locate(10, 20);
  // Rows run from 1 to 75 and columns from 1 to 100. A position with either part out of range is
  // ignored as a whole: {5, 0} has a valid row, yet the row must stay 10.
  for (auto [row, column] : {std::pair{0, 5}, {76, 5}, {5, 0}, {5, 101}, {-3, -3}}) {
    screen.locate(row, column);
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 20);
  }
  screen.locate(75, 100);
  screen.printText("ab", Ending::None);  // wraps to column 1, staying on the last row
  EXPECT_EQ(textAt(screen, 75, 100, 1), "a");
  EXPECT_EQ(textAt(screen, 75, 1, 1), "b");
  // A newline on the last row returns to column 1 and stays on row 75.
  screen.printText("", Ending::Newline);
  EXPECT_EQ(screen.cursorRow(), 75);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.locate(1, 90);
  screen.printText("x", Ending::NextZone);  // 99 is the row's last zone start
  EXPECT_EQ(screen.cursorColumn(), 99);
  // The cursor stands at 99, so this print leaves it at 100, with no later zone start on the row.
  screen.printText("x", Ending::NextZone);  // none left on the row: next row
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenTest, ClearScreenResetsPixelsAndCursor) {
  Screen screen;
  screen.locate(40, 40);
  screen.printText("Hello", Ending::None);
  screen.clearScreen();
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  for (uint8_t p : screen.pixels()) ASSERT_EQ(p, 0);
  const Palette palette = defaultPalette();
  EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(palette[15], (Rgb{255, 255, 255}));
  EXPECT_EQ(palette[7].red, palette[7].blue);
}

// A background of many colours, so that every drawing mode shows what it did with it.
void paintBackground(Screen& screen) {
  // Colours go from 1 to 200 and repeat from row 200 on. None is 0, so a transparent draw that
  // wrongly copied a zero would show.
  for (int y = 0; y < kScreenHeight; ++y) {
    screen.drawLine(0, y, kScreenWidth - 1, y, 1 + y % 200, LineShape::Line);
  }
}

// What putBlock must leave, pixel by pixel, for a block drawn in a mode over a screen.
std::vector<uint8_t> drawnByHand(const Screen& before, int x, int y,
                                 const std::vector<uint8_t>& block, DrawMode mode) {
  std::vector<uint8_t> pixels(before.pixels().begin(), before.pixels().end());
  // Undoes the header's width * 8 + depth. A width of 49 at depth 1 is 393, stored as bytes 137
  // and 1: 137 / 8 drops the depth and gives 17, and 32 * 1 brings it back to 49.
  const int width = block[0] / 8 + 32 * block[1];
  const int height = block[2] + 256 * block[3];
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int px = x + column;
      const int py = y + row;
      // Clipping is decided pixel by pixel, while the source index below still counts the skipped
      // pixels. That keeps this reference simple enough to compare a faster drawing against.
      if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
      const uint8_t over = block[kBlockHeaderBytes + row * width + column];
      uint8_t& under = pixels[py * kScreenWidth + px];
      if (mode == DrawMode::Opaque) under = over;
      if (mode == DrawMode::Transparent && over != 0) under = over;
      if (mode == DrawMode::Xor) under = static_cast<uint8_t>(under ^ over);
    }
  }
  return pixels;
}

TEST(ScreenTest, PutBlockMatchesPixelByPixelDrawingForEverySizeAndPlace) {
  // Whole tiles inside the window, tile rows with leftovers, narrow blocks, and clipping.
  struct Case {
    int width, height, x, y;
  };
  const Case cases[] = {{16, 16, 26, 26}, {16, 16, 784, 584}, {16, 16, 790, 10},
                        {16, 16, -3, -5}, {37, 5, 100, 200},  {49, 17, 680, 100},
                        {5, 3, 795, 598}, {33, 20, -20, 590}};
  for (const Case& c : cases) {
    for (const DrawMode mode : {DrawMode::Opaque, DrawMode::Transparent, DrawMode::Xor}) {
      Screen screen;
      paintBackground(screen);
      const auto block = makeBlock(c.width, c.height, 3);
      // The expected picture must be worked out before putBlock runs, because it starts from the
      // background that the draw is about to alter.
      const std::vector<uint8_t> expected = drawnByHand(screen, c.x, c.y, block, mode);
      screen.putBlock(c.x, c.y, block, mode);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), screen.pixels().begin()))
          << c.width << "x" << c.height << " at " << c.x << "," << c.y << " mode "
          << static_cast<int>(mode);
    }
  }
}

// The block with its non-zero pixels moved to other colours, so that layers differ.
std::vector<uint8_t> recoloured(std::vector<uint8_t> block, int by) {
  for (size_t i = kBlockHeaderBytes; i < block.size(); ++i) {
    // The result stays within 1 to 250, so zeros remain holes and coloured pixels never become
    // holes. With by = 100, colour 200 turns into 1 + 300 % 250 = 51.
    if (block[i] != 0) block[i] = static_cast<uint8_t>(1 + (block[i] + by) % 250);
  }
  return block;
}

TEST(ScreenTest, PutTilesDrawsLikeTwoPutBlocksACell) {
  const auto tile = makeBlock(16, 16);
  const auto holes = recoloured(makeBlock(16, 16, 3), 100);
  const auto other = recoloured(makeBlock(16, 16, 5), 50);
  const auto wide = recoloured(makeBlock(20, 16, 2), 30);
  // This buffer has room for a full tile of colour 9, and only the width of 0 in its header makes
  // it empty.
  std::vector<uint8_t> empty(4 + 256, 9);
  writeBlockHeader(empty, 0, 16, 1);
  // The spans refer to the vectors above without owning them, so those vectors must outlive the
  // lists. The tile used as overlay 4 has no zeros and hides whatever lies under it.
  const std::vector<std::span<const uint8_t>> overlays = {holes, other, {}, tile};
  const std::vector<std::span<const uint8_t>> withAWideOne = {holes, wide};
  struct Case {
    const char* name;
    std::vector<TileCell> cells;
    int columns;
    std::vector<std::span<const uint8_t>> overlays;
    int x, y;
  };
  // Overlay numbers: 1 and 2 blocks, 3 an empty one, 4 a tile, 0 none, 7 past the list.
  const std::vector<TileCell> mixed = {{tile, 1},  {other, 3}, {holes, 2}, {tile, 4},
                                       {other, 1}, {holes, 7}, {tile},     {holes, 0}};
  const Case cases[] = {
      {"a row of the map view", mixed, 8, overlays, 26, 26},
      {"rows of three, the last one short", mixed, 3, overlays, 26, 26},
      {"clipped at the right edge", mixed, 8, overlays, 740, 40},
      {"rows across the bottom edge", mixed, 2, overlays, 40, 570},
      {"starting left of the window", mixed, 8, overlays, -20, 40},
      {"no overlays at all", mixed, 8, {}, 40, 40},
      {"an overlay not a tile", {{tile, 1}, {tile, 2}}, 2, withAWideOne, 40, 40},
      {"a listed overlay not a tile, unused", {{tile, 1}, {other, 1}}, 2, withAWideOne, 40, 40},
      {"an empty tile under an overlay", {{empty, 1}, {tile, 1}}, 2, overlays, 40, 40},
      {"more cells than the window is wide", std::vector<TileCell>(70, {tile, 1}), 70, overlays, 0,
       0},
      {"no columns", mixed, 0, overlays, 40, 40},
      {"none", {}, 3, overlays, 40, 40},
  };
  for (const Case& c : cases) {
    Screen drawn;
    Screen narrow;
    Screen oneByOne;
    paintBackground(drawn);
    paintBackground(narrow);
    paintBackground(oneByOne);
    drawn.putTiles(c.x, c.y, c.columns, c.cells, c.overlays);
    // Draws the same cells with the narrow vectors asked for by name, so that this route is
    // checked too, whichever one putTiles takes.
    putTilesBy(narrow, TileVectors::Narrow, c.x, c.y, c.columns, c.cells, c.overlays);
    // The reference puts the cells down one at a time. Testing columns first makes zero columns
    // draw nothing and also guards the division and remainder below.
    for (size_t i = 0; c.columns > 0 && i < c.cells.size(); ++i) {
      // Cells fill the rows from left to right. With three columns, cell 7 goes to column 1 of row
      // 2, which is 16 pixels right and 32 down from the start.
      const int x = c.x + 16 * static_cast<int>(i % static_cast<size_t>(c.columns));
      const int y = c.y + 16 * static_cast<int>(i / static_cast<size_t>(c.columns));
      oneByOne.putBlock(x, y, c.cells[i].tile, DrawMode::Opaque);
      const size_t overlay = c.cells[i].overlay;
      // Overlay numbers count from 1, hence the - 1 below. Both 0 and a number past the list leave
      // the bare tile, as the cell with overlay 7 does.
      if (overlay >= 1 && overlay <= c.overlays.size()) {
        oneByOne.putBlock(x, y, c.overlays[overlay - 1], DrawMode::Transparent);
      }
    }
    EXPECT_TRUE(
        std::equal(oneByOne.pixels().begin(), oneByOne.pixels().end(), drawn.pixels().begin()))
        << c.name;
    EXPECT_TRUE(
        std::equal(oneByOne.pixels().begin(), oneByOne.pixels().end(), narrow.pixels().begin()))
        << c.name << " (16-byte vectors)";
  }
}

TEST(ScreenTest, ReprintingTheSameTextIsNoChange) {
  Screen screen;
  screen.locate(50, 1);
  screen.printText("Map H,V-", Ending::NextZone);
  const uint64_t printed = screen.changeCount();
  EXPECT_GT(printed, 0u);
  screen.locate(50, 1);
  screen.printText("Map H,V-", Ending::NextZone);  // the same pixels, spaces included
  EXPECT_EQ(screen.changeCount(), printed);
  screen.locate(50, 1);
  screen.printText("Map H,V+", Ending::None);
  EXPECT_GT(screen.changeCount(), printed);
  const uint64_t changed = screen.changeCount();
  // Column 14 of text row 50 is the last padding cell before the next zone at 15. It is the pixel
  // square from (104, 392) to (111, 399).
  screen.drawLine(8 * 13, 49 * 8, 8 * 13 + 7, 49 * 8 + 7, 4, LineShape::FilledBox);
  screen.locate(50, 1);
  screen.printText("Map H,V+", Ending::NextZone);  // only a padding space repaints its cell
  // One change is allowed for the box itself, so the count must go further to show that repainting
  // the space was noticed.
  EXPECT_GT(screen.changeCount(), changed + 1);
  EXPECT_EQ(textAt(screen, 50, 1, 14), "Map H,V+      ");
}

TEST(ScreenTest, ArgbFrameGoesThroughThePaletteRowByRow) {
  Screen screen;
  screen.palette()[5] = {1, 2, 3};
  screen.palette()[200] = {250, 128, 7};
  screen.setPixel(0, 0, 5);
  screen.setPixel(799, 599, 200);
  // The pitch is in bytes: 800 * 4 + 16 = 3216, or 804 pixels a row. It is divided by 4 wherever
  // it indexes the 32-bit target.
  constexpr int kPitch = kScreenWidth * 4 + 16;  // padded rows, as a window surface may have
  std::vector<uint32_t> target(static_cast<size_t>(kPitch / 4) * kScreenHeight, 0xDEADBEEF);
  convertToArgb(screen, target.data(), kPitch);
  // The top byte is an opaque alpha, followed by red, green and blue, so {1, 2, 3} becomes
  // 0xFF010203.
  EXPECT_EQ(target[0], 0xFF010203u);
  EXPECT_EQ(target[1], 0xFF000000u);
  EXPECT_EQ(target[kScreenWidth], 0xDEADBEEFu);  // the padding is left alone
  EXPECT_EQ(target[static_cast<size_t>(kPitch / 4) * 599 + 799], 0xFFFA8007u);
}

// A present sends the bands that changed: each band of 16 rows with a change gives one rectangle
// over its changed rows and columns, and a first present (nothing shown yet) the whole frame.
TEST(ScreenTest, ChangedRectsCoverExactlyTheChangesBandByBand) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // set to colour 9 after the frame was shown
    std::vector<FrameRect> rects;
  };
  // Rectangles are x, y, width and height. Pixels (10, 17) and (700, 30) share the band of rows 16
  // to 31, giving a width of 700 - 10 + 1 = 691 and a height of 30 - 17 + 1 = 14. Rows 15 and 16
  // fall in different bands, so those neighbours stay separate.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{40, 20}}, {{40, 20, 1, 1}}},
      {"two in one band", {{10, 17}, {700, 30}}, {{10, 17, 691, 14}}},
      {"corners of two bands", {{0, 0}, {799, 599}}, {{0, 0, 1, 1}, {799, 599, 1, 1}}},
      {"across a band's edge", {{5, 15}, {6, 16}}, {{5, 15, 1, 1}, {6, 16, 1, 1}}},
  };
  for (const Case& c : cases) {
    Screen screen;
    // The copy must be taken before any pixel is set, since it stands for the frame already on
    // display.
    const std::vector<uint8_t> shown(screen.pixels().begin(), screen.pixels().end());
    for (const auto& [x, y] : c.pixels) screen.setPixel(x, y, 9);
    EXPECT_EQ(changedRects(screen, shown), c.rects) << c.what;
  }
  const Screen untouched;
  EXPECT_EQ(changedRects(untouched, {}),
            (std::vector<FrameRect>{{0, 0, kScreenWidth, kScreenHeight}}));
}

TEST(ScreenTest, ARectangleAtAScaleIsEachPixelAsAWholeBlock) {
  Screen screen;
  screen.palette()[5] = {1, 2, 3};
  screen.palette()[6] = {4, 5, 6};
  screen.setPixel(101, 50, 5);
  screen.setPixel(102, 51, 6);
  constexpr int kScale = 3;
  constexpr int kPitch = kScreenWidth * kScale * 4;
  std::vector<uint32_t> target(size_t(kPitch / 4) * kScreenHeight * kScale, 0xDEADBEEF);
  // The target is the whole scaled window, not just the rectangle. Source column 101 therefore
  // lands at 101 * 3 = 303 and row 50 at 150, and the 2 by 2 rectangle fills columns 303 to 308
  // and rows 150 to 155.
  convertRectToArgb(screen, {101, 50, 2, 2}, kScale, target.data(), kPitch);
  const auto at = [&](int x, int y) { return target[size_t(y) * (kPitch / 4) + size_t(x)]; };
  for (int dy = 0; dy < kScale; ++dy) {
    for (int dx = 0; dx < kScale; ++dx) {
      EXPECT_EQ(at(303 + dx, 150 + dy), 0xFF010203u);
      EXPECT_EQ(at(306 + dx, 153 + dy), 0xFF040506u);
      EXPECT_EQ(at(306 + dx, 150 + dy), 0xFF000000u);
    }
  }
  EXPECT_EQ(at(302, 150), 0xDEADBEEFu);  // outside the rectangle: left alone
  EXPECT_EQ(at(309, 156), 0xDEADBEEFu);
}

// A present writes the window's pixels only where the frame changed since the one it shows (in
// groups of columns compared at a time); at every scale the window then shows the new frame
// exactly, wherever the changes fall on those groups. With nothing shown it writes them all.
TEST(ScreenTest, WritingTheChangedPixelsGivesTheWholeNewFrame) {
  const std::vector<std::pair<int, int>> line = [] {
    std::vector<std::pair<int, int>> pixels;
    for (int x = 5; x < 300; ++x) pixels.emplace_back(x, 100);
    return pixels;
  }();
  const std::vector<std::pair<int, int>> cases[] = {
      {{40, 20}},                        // one pixel
      {{8, 3}, {15, 3}, {23, 4}},        // first and last columns of groups of eight
      {{0, 0}, {799, 0}, {799, 599}},    // the rows' ends
      {{10, 17}, {700, 30}, {701, 31}},  // far apart in one band
      line,                              // a run over many groups
  };
  Screen shownFrame;
  for (int i = 0; i < 256; ++i) {
    // Red equals the index, so no two colours look alike and a pixel converted from the wrong
    // index cannot pass unnoticed.
    shownFrame.palette()[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) shownFrame.setPixel(x, y, uint8_t(x * 7 + y * 3));
  }
  const std::vector<uint8_t> shown(shownFrame.pixels().begin(), shownFrame.pixels().end());
  constexpr FrameRect kWhole{0, 0, kScreenWidth, kScreenHeight};
  for (int scale = 1; scale <= 4; ++scale) {
    const int pitch = kScreenWidth * scale * 4 + 4;  // rows that do not start on a wide boundary
    const size_t size = size_t(pitch / 4) * kScreenHeight * scale;
    // The filler also sits in the one spare pixel at the end of each row. The comparisons below
    // take in the whole buffer, so they cover that padding as well.
    std::vector<uint32_t> before(size, 0xDEADBEEF);
    convertRectToArgb(shownFrame, kWhole, scale, before.data(), pitch);
    for (const auto& pixels : cases) {
      Screen screen = shownFrame;
      for (const auto& [x, y] : pixels) {
        // Adding 1 always gives a different colour, because 255 wraps round to 0.
        screen.setPixel(x, y, uint8_t(screen.pixel(x, y) + 1));
      }
      // Every case starts from the window as it looked with the old frame, so a changed pixel that
      // is missed keeps its old colour and breaks the comparison.
      std::vector<uint32_t> window = before;
      for (const FrameRect& rect : changedRects(screen, shown)) {
        convertChangedToArgb(screen, shown, rect, scale, window.data(), pitch);
      }
      std::vector<uint32_t> expected(size, 0xDEADBEEF);
      convertRectToArgb(screen, kWhole, scale, expected.data(), pitch);
      EXPECT_TRUE(window == expected) << "scale " << scale << ", " << pixels.size() << " pixels";
    }
    std::vector<uint32_t> fresh(size, 0xDEADBEEF);
    // An empty shown frame means there is nothing to compare with, so all pixels must be written
    // even though the target holds only filler.
    convertChangedToArgb(shownFrame, {}, kWhole, scale, fresh.data(), pitch);
    EXPECT_TRUE(fresh == before) << "scale " << scale << ", nothing shown";
  }
}

}  // namespace
}  // namespace brimstack
