// BMP loading for the resource pictures: uncompressed 1-, 4- and 8-bit files with a 40-byte
// information header. Every field trusted below is checked first, so a damaged or hostile file
// changes neither the block nor the palette.
#include "platform/bitmap.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image_block.h"
#include "platform/paths.h"

namespace brimstack {

namespace {

// Turns the bytes of a BMP file into an image block of one byte per pixel and copies its colour
// table into the palette. loadBitmap reads the whole file into memory and hands it to
// loadBitmapBytes, whose checks all come before its first write. Multi-byte fields go through
// read16 and read32, which do no bounds check of their own, so the size test at the top of
// loadBitmapBytes must stay ahead of them.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kColourTableStart = kFileHeaderBytes + kInfoHeaderBytes;  // 54
constexpr int64_t kMaxSide = 8191;  // the block's width word holds width * 8 in 16 bits

uint32_t read16(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}
uint32_t read32(std::span<const uint8_t> bytes, size_t at) {
  return read16(bytes, at) | (read16(bytes, at + 2) << 16);
}

}  // namespace

BitmapResult loadBitmapBytes(std::span<const uint8_t> file, std::span<uint8_t> block,
                             Palette& palette) {
  if (file.size() < kColourTableStart) return BitmapResult::Refused;
  if (file[0] != 'B' || file[1] != 'M') return BitmapResult::Refused;
  const uint32_t pixelOffset = read32(file, 10);
  if (read32(file, 14) != kInfoHeaderBytes) return BitmapResult::Refused;
  const auto width = static_cast<int32_t>(read32(file, 18));
  const auto height = static_cast<int32_t>(read32(file, 22));
  const uint32_t planes = read16(file, 26);
  const uint32_t bitCount = read16(file, 28);
  const uint32_t compression = read32(file, 30);
  const uint32_t coloursUsed = read32(file, 46);
  // Rows must be stored bottom-up (positive height), as the editor's files are.
  if (width < 1 || height < 1 || width > kMaxSide || height > 65535) return BitmapResult::Refused;
  if (planes != 1 || compression != 0) return BitmapResult::Refused;
  if (bitCount == 15 || bitCount == 16 || bitCount == 24 || bitCount == 32) {
    return BitmapResult::NoPixels;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8) return BitmapResult::Refused;
  if (coloursUsed > 256) return BitmapResult::Refused;
  if (pixelOffset < kColourTableStart || pixelOffset > file.size()) return BitmapResult::Refused;
  // The table's length comes from the gap between the headers and the pixels, not from
  // coloursUsed: an offset of 118 gives (118 - 54) / 4 = 16 entries.
  const size_t paletteEntries = (pixelOffset - kColourTableStart) / 4;
  if (paletteEntries > 256) return BitmapResult::Refused;

  // BMP rows are padded to a multiple of four bytes. A 1-bit row of 33 pixels takes (33 + 31) / 32
  // = 2 groups, so 8 bytes.
  const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  // The subtraction cannot wrap, because pixelOffset was held to the file's size above.
  if (rowBytes * static_cast<size_t>(height) > file.size() - pixelOffset) {
    return BitmapResult::Refused;  // truncated rows
  }
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (kBlockHeaderBytes + pixelCount > block.size()) return BitmapResult::Refused;  // too large

  for (size_t i = 0; i < paletteEntries; ++i) {
    const size_t at = kColourTableStart + 4 * i;
    // The file stores blue first, while Rgb takes red first.
    palette[i] = {file[at + 2], file[at + 1], file[at]};
  }
  writeBlockHeader(block, width, height, kDepthLoaded);
  uint8_t* to = block.data() + kBlockHeaderBytes;
  const int mask = (1 << bitCount) - 1;
  for (int row = 0; row < height; ++row) {
    // The last stored row is the picture's top one, so row 0 of the block reads from the end.
    const uint8_t* source = file.data() + pixelOffset + rowBytes * (height - 1 - row);
    for (int x = 0; x < width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bitCount;
      // The leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 3 starts at bit
      // 12, which is byte 1 with shift 8 - 4 - 4 = 0, its low half.
      const int shift = 8 - static_cast<int>(bitCount) - static_cast<int>(bit % 8);
      *to++ = static_cast<uint8_t>((source[bit / 8] >> shift) & mask);
    }
  }
  return BitmapResult::Loaded;
}

BitmapResult loadBitmap(std::string_view resourcePath, std::span<uint8_t> block, Palette& palette) {
  std::ifstream in(nativePath(resourcePath), std::ios::binary);
  if (!in) return BitmapResult::Refused;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) return BitmapResult::Refused;
  return loadBitmapBytes(bytes, block, palette);
}

}  // namespace brimstack
