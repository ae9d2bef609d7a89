// The shared screen: drawing modes, clipping, block capture and the text grid's cursor rules.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image_block.h"
#include "tests/screen_text.h"

namespace brimstack {
namespace {

// A block of the given size whose pixels count up from 1, with some colour-0 pixels.
std::vector<uint8_t> makeBlock(int width, int height, int zeroEvery = 0) {
  // One byte per pixel follows the header, row by row from the top, so pixel (x, y) is at
  // kBlockHeaderBytes + y * width + x.
  std::vector<uint8_t> bytes(kBlockHeaderBytes + width * height);
  writeBlockHeader(bytes, width, height, kDepthCaptured);
  for (int i = 0; i < width * height; ++i) {
    // Values run 1 to 250 and then repeat, so a 0 appears only where zeroEvery asks for it. With
    // zeroEvery 2 the bytes are 0, 2, 0, 4 and so on. The test for 0 comes first because i % 0 is
    // undefined.
    bytes[kBlockHeaderBytes + i] =
        (zeroEvery != 0 && i % zeroEvery == 0) ? 0 : static_cast<uint8_t>(1 + i % 250);
  }
  return bytes;
}

TEST(ScreenTest, PutBlockModes) {
  Screen screen;
  const auto block = makeBlock(4, 3, 2);
  // The background of 200 matches no block value (at most 12 here), so a skipped pixel can be told
  // from a drawn one.
  screen.drawLine(0, 0, 10, 10, 200, LineShape::FilledBox);
  screen.putBlock(1, 1, block, DrawMode::Transparent);
  for (int i = 0; i < 12; ++i) {
    const uint8_t source = block[kBlockHeaderBytes + i];
    EXPECT_EQ(screen.pixel(1 + i % 4, 1 + i / 4), source == 0 ? 200 : source) << i;
  }
  // Opaque must come before Xor: it also writes the block's zeros, so the area equals the block
  // and the Xor cancels to 0 everywhere. After the transparent draw alone, the skipped pixels
  // would still be 200.
  screen.putBlock(1, 1, block, DrawMode::Opaque);
  screen.putBlock(1, 1, block, DrawMode::Xor);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(screen.pixel(1 + i % 4, 1 + i / 4), 0) << i;
  EXPECT_EQ(screen.pixel(5, 1), 200);
}

TEST(ScreenTest, PutBlockClipsOnEverySide) {
  Screen screen;
  const auto block = makeBlock(4, 4);
  // Screen (0, 0) falls on block column 2, row 3: index 14, value 15. Only columns 2 and 3 of the
  // last row remain visible, so (2, 0) stays 0.
  screen.putBlock(-2, -3, block, DrawMode::Opaque);
  EXPECT_EQ(screen.pixel(0, 0), block[kBlockHeaderBytes + 3 * 4 + 2]);
  EXPECT_EQ(screen.pixel(1, 0), block[kBlockHeaderBytes + 3 * 4 + 3]);
  EXPECT_EQ(screen.pixel(2, 0), 0);
  screen.putBlock(798, 598, block, DrawMode::Opaque);
  EXPECT_EQ(screen.pixel(799, 599), block[kBlockHeaderBytes + 1 * 4 + 1]);
  screen.putBlock(5000, -5000, block, DrawMode::Opaque);  // entirely outside: nothing
}

TEST(ScreenTest, EmptyOrShortBlocksDrawNothing) {
  Screen screen;
  std::vector<uint8_t> zeroWide(20, 7);
  writeBlockHeader(zeroWide, 0, 4, 0);
  std::vector<uint8_t> zeroHigh(20, 7);
  writeBlockHeader(zeroHigh, 4, 0, 0);
  auto lying = makeBlock(4, 4);
  writeBlockHeader(lying, 40, 40, 1);  // claims more pixels than its buffer holds
  // The change count also catches a draw that the single pixel check below would miss.
  const uint64_t before = screen.changeCount();
  for (const auto* block : {&zeroWide, &zeroHigh, &lying}) {
    screen.putBlock(0, 0, *block, DrawMode::Opaque);
  }
  EXPECT_EQ(screen.changeCount(), before);
  EXPECT_EQ(screen.pixel(0, 0), 0);
}

TEST(ScreenTest, GetBlockCapturesWithDepthOne) {
  Screen screen;
  screen.setPixel(10, 20, 33);
  screen.setPixel(12, 21, 300);  // colours are taken modulo 256
  std::vector<uint8_t> block(4 + 3 * 2);
  ASSERT_TRUE(screen.getBlock(10, 20, 12, 21, block));
  // The width word holds width * 8 plus the depth code, low byte first: 25 for three columns, as
  // both corners are included.
  EXPECT_EQ(block[0] | (block[1] << 8), 3 * 8 + 1);
  EXPECT_EQ(block[2] | (block[3] << 8), 2);
  EXPECT_EQ(block[4], 33);
  // Index 9 is 4 + 1 * 3 + 2, the last pixel, where 300 was stored as 44.
  EXPECT_EQ(block[9], 44);
}

TEST(ScreenTest, GetBlockRefusals) {
  Screen screen;
  struct Case {
    int x1, y1, x2, y2;
    size_t capacity;
  };
  // Four rectangles cross one screen edge by a single pixel, with ample capacity so that only the
  // edge can cause the refusal. Then comes a buffer one byte short of 4 + 16 * 16 = 260, and a
  // right edge left of the left one.
  const Case cases[] = {
      {-1, 0, 15, 15, 1000},   {0, -1, 15, 15, 1000},  {785, 0, 800, 15, 1000},
      {0, 585, 15, 600, 1000}, {0, 0, 15, 15, 259},    {5, 0, 4, 0, 1000},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block(c.capacity, 0xAB);
    EXPECT_FALSE(screen.getBlock(c.x1, c.y1, c.x2, c.y2, block)) << c.x1 << "," << c.y1;
    for (uint8_t byte : block) ASSERT_EQ(byte, 0xAB);
  }
  std::vector<uint8_t> exact(260);
  EXPECT_TRUE(screen.getBlock(784, 584, 799, 599, exact));
}

TEST(ScreenTest, LinesBoxesAndClipping) {
  Screen screen;
  screen.drawLine(400, 0, 400, 600, 7, LineShape::Line);  // end point one row below: clipped
  EXPECT_EQ(screen.pixel(400, 0), 7);
  EXPECT_EQ(screen.pixel(400, 599), 7);
  screen.drawLine(3, 3, 0, 0, -1, LineShape::Line);  // both ends included, colour modulo 256
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(screen.pixel(i, i), 255);
  screen.drawLine(10, 10, 14, 13, 5, LineShape::Box);
  EXPECT_EQ(screen.pixel(10, 10), 5);
  EXPECT_EQ(screen.pixel(14, 13), 5);
  EXPECT_EQ(screen.pixel(12, 11), 0);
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
  // A number of zero or more gets a leading space in the sign's place, and nothing follows it.
  EXPECT_EQ(textAt(screen, 3, 1, 8), " 100 0-5");
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenTest, NextZoneFromColumns) {
  struct Case {
    int from;
    int expected;
  };
  // Zones start every 14 columns. A cursor already on a start moves on to the next, so 15 gives
  // 29.
  for (const Case c : {Case{1, 15}, Case{14, 15}, Case{15, 29}, Case{28, 29}, Case{29, 43}}) {
    Screen screen;
    screen.drawLine(0, 0, 799, 7, 3, LineShape::FilledBox);
    screen.locate(1, c.from);
    screen.printText("", Ending::NextZone);
    EXPECT_EQ(screen.cursorColumn(), c.expected) << c.from;
    // the spaces paint their cells
    EXPECT_EQ(textAt(screen, 1, c.from, c.expected - c.from), std::string(c.expected - c.from, ' '));
  }
}

TEST(ScreenTest, CursorRulesAtTheGridEdge) {
  Screen screen;
  screen.locate(10, 20);
  // One bad coordinate rejects the whole move, even when the other is valid.
  for (auto [row, column] : {std::pair{0, 5}, {76, 5}, {5, 0}, {5, 101}, {-3, -3}}) {
    screen.locate(row, column);
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 20);
  }
  screen.locate(75, 100);
  screen.printText("ab", Ending::None);  // wraps to column 1, staying on the last row
  EXPECT_EQ(textAt(screen, 75, 100, 1), "a");
  EXPECT_EQ(textAt(screen, 75, 1, 1), "b");
  screen.printText("", Ending::Newline);
  EXPECT_EQ(screen.cursorRow(), 75);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // The first x leaves the cursor at 91, so the next start is 1 + 14 * 7 = 99. The second leaves
  // it at 100, and the following start, 113, exceeds the 100 columns.
  screen.locate(1, 90);
  screen.printText("x", Ending::NextZone);  // 99 is the row's last zone start
  EXPECT_EQ(screen.cursorColumn(), 99);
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
  // ASSERT stops at the first wrong pixel instead of reporting each one.
  for (uint8_t p : screen.pixels()) ASSERT_EQ(p, 0);
  const Palette palette = defaultPalette();
  EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(palette[15], (Rgb{255, 255, 255}));
  EXPECT_EQ(palette[7].red, palette[7].blue);
}

}  // namespace
}  // namespace brimstack
