// loadBitmapBytes: 1-, 4- and 8-bit files made here, the palette rule, and the files it must
// refuse.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image_block.h"
#include "support/bmp_bytes.h"

namespace brimstack {
namespace {

int pattern1(int x, int y) { return (x + y) % 2; }
// The modulus keeps each value within four bits. Unequal weights make swapped axes visible: (1, 0)
// gives 3 but (0, 1) gives 1.
int pattern4(int x, int y) { return (x * 3 + y) % 16; }
int pattern8(int x, int y) { return (x * 7 + y * 13) % 256; }

TEST(BitmapTest, LoadsEachDepthTopRowFirst) {
  struct Case {
    int bits;
    int (*pattern)(int, int);
  };
  for (const Case c : {Case{1, pattern1}, Case{4, pattern4}, Case{8, pattern8}}) {
    // The colour count fills each depth: 2, 16 or 256. A width of 13 ends partway through a byte
    // at 1 and 4 bits, and needs row padding at every depth, since BMP rows are multiples of four
    // bytes.
    const auto file = makeBmp({13, 5, c.bits, 1 << c.bits}, c.pattern);
    // Four bytes precede the pixels, which take one byte each whatever the file's depth: 4 + 65 =
    // 69.
    ImageBlock block(4 + 13 * 5);
    Palette palette{};
    ASSERT_EQ(loadBitmapBytes(file, block.bytes(), palette), BitmapResult::Loaded) << c.bits;
    EXPECT_EQ(block.width(), 13);
    EXPECT_EQ(block.height(), 5);
    EXPECT_EQ(blockDepthCode(block.bytes()), 0);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 13; ++x) ASSERT_EQ(block.pixel(x, y), c.pattern(x, y)) << x << "," << y;
    }
  }
}

TEST(BitmapTest, ReplacesOnlyTheFirstEntriesOfThePalette) {
  // Three colours at 8 bits, so entries 0 to 2 are replaced and 3 is the first one kept. Pixel (1,
  // 1) is 20, beyond the file's table, and the file still loads.
  const auto file = makeBmp({2, 2, 8, 3}, pattern8);
  ImageBlock block(100);
  Palette palette = defaultPalette();
  ASSERT_EQ(loadBitmapBytes(file, block.bytes(), palette), BitmapResult::Loaded);
  EXPECT_EQ(palette[1], (Rgb{1, 2, 3}));
  EXPECT_EQ(palette[2], (Rgb{2, 4, 6}));
  EXPECT_EQ(palette[3], defaultPalette()[3]);
  EXPECT_EQ(palette[255], defaultPalette()[255]);
}

TEST(BitmapTest, RefusedFilesChangeNothing) {
  const auto good = makeBmp({8, 8, 8, 256}, pattern8);
  auto truncated = good;
  truncated.resize(good.size() - 3);
  auto wrongMagic = good;
  wrongMagic[0] = 'X';
  auto oldHeader = good;
  // The offsets patched here are those of the standard BMP headers: 10 for the pixel start, 14 for
  // the information header's size, 18 for width, 22 for height, 30 for compression and 46 for the
  // colour count.
  put32(oldHeader, 14, 12);
  auto compressed = good;
  put32(compressed, 30, 1);
  auto topDown = good;
  // A negative height is how BMP marks rows stored top first.
  put32(topDown, 22, static_cast<uint32_t>(-8));
  auto offsetPastEnd = good;
  put32(offsetPastEnd, 10, static_cast<uint32_t>(good.size() + 10));
  auto tooManyColours = makeBmp({8, 8, 8, 300}, pattern8);
  auto colourCountField = good;
  // Only the count changes here, to one past the limit, while the table keeps 256 entries. The
  // 300-colour file is built with that count from the start.
  put32(colourCountField, 46, 257);
  // Unsupported depth has its own result, NoPixels, but must leave the block and palette untouched
  // just like a refusal.
  const auto trueColour = makeBmp({8, 8, 24, 0}, pattern8);
  auto zeroWidth = good;
  put32(zeroWidth, 18, 0);
  const std::vector<uint8_t> empty;

  // Each with the reason the editor's console gives for it.
  struct Case {
    const char* name;
    const std::vector<uint8_t>* file;
    BitmapResult expected;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", &truncated, BitmapResult::Refused, "its pixel rows are cut short"},
      {"magic", &wrongMagic, BitmapResult::Refused, "not a BMP file"},
      {"header size", &oldHeader, BitmapResult::Refused,
       "its information header is 12 bytes, not 40"},
      {"RLE", &compressed, BitmapResult::Refused, "it is compressed"},
      {"top-down", &topDown, BitmapResult::Refused,
       "its size 8 x -8 is out of range (rows must be stored bottom-up)"},
      {"offset past end", &offsetPastEnd, BitmapResult::Refused,
       "its pixels start outside the file"},
      {"300 colours", &tooManyColours, BitmapResult::Refused, "more than 256 colours"},
      {"colour count", &colourCountField, BitmapResult::Refused, "more than 256 colours"},
      {"24-bit", &trueColour, BitmapResult::NoPixels, "24 bits per pixel, not 1, 4 or 8"},
      {"zero width", &zeroWidth, BitmapResult::Refused,
       "its size 0 x 8 is out of range (rows must be stored bottom-up)"},
      {"empty", &empty, BitmapResult::Refused, "the file is empty"},
  };
  for (const Case& c : cases) {
    // Exactly large enough for 8 x 8 pixels, so lack of room cannot be the cause of a refusal. The
    // byte check below relies on a new block being all zeros.
    ImageBlock block(4 + 64);
    Palette palette = defaultPalette();
    std::string reason;
    EXPECT_EQ(loadBitmapBytes(*c.file, block.bytes(), palette, &reason), c.expected) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(palette, defaultPalette()) << c.name;
    for (uint8_t byte : block.bytes()) ASSERT_EQ(byte, 0) << c.name;
  }
}

TEST(BitmapTest, PictureTooLargeForItsBlockIsRefusedWhole) {
  const auto file = makeBmp({16, 16, 8, 256}, pattern8);
  // One byte short: 259 bytes less the four in front leave 255 for 256 pixels.
  ImageBlock small(4 + 16 * 16 - 1);
  Palette palette = defaultPalette();
  std::string reason;
  EXPECT_EQ(loadBitmapBytes(file, small.bytes(), palette, &reason), BitmapResult::Refused);
  EXPECT_EQ(reason, "its 16 x 16 pixels are more than the 255 its block holds");
  EXPECT_EQ(palette, defaultPalette());
  // A width still at 0 shows that the size was checked before anything was written to the block.
  EXPECT_EQ(small.width(), 0);
  // The other side of the limit: 260 bytes hold the picture exactly. This call also leaves out the
  // optional reason.
  ImageBlock exact(4 + 16 * 16);
  EXPECT_EQ(loadBitmapBytes(file, exact.bytes(), palette), BitmapResult::Loaded);
}

}  // namespace
}  // namespace brimstack
