// BMP loading for the resource pictures: uncompressed 1-, 4- and 8-bit files with a 40-byte
// information header. Every field trusted below is checked first, so a damaged or hostile file
// changes neither the block nor the palette.
#include "platform/bitmap.h"

#include <string>
#include <utility>

#include "platform/image_block.h"

namespace brimstack {

namespace {

// Unpacks a palette-based BMP into a block of one byte per pixel, top row first, behind a block
// header, and copies its colour table into the palette. All checks run before the first write, and
// the later ones rely on the earlier: the header length makes the field reads valid, and the size
// limits keep the row arithmetic in range. A failed check returns early with a reason, if the
// caller passed a string for it.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kColourTableStart = kFileHeaderBytes + kInfoHeaderBytes;  // 54
constexpr int64_t kMaxSide = 8191;  // the block's width word holds width * 8 in 16 bits

// Low byte first, as BMP stores its numbers. The caller must make sure that the bytes exist.
uint32_t read16(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}
uint32_t read32(std::span<const uint8_t> bytes, size_t at) {
  return read16(bytes, at) | (read16(bytes, at + 2) << 16);
}

}  // namespace

BitmapResult loadBitmapBytes(std::span<const uint8_t> file, std::span<uint8_t> block,
                             Palette& palette, std::string* whyRefused) {
  const auto refuse = [whyRefused](std::string reason) {
    if (whyRefused != nullptr) *whyRefused = std::move(reason);
    return BitmapResult::Refused;
  };
  // The header fields read below end at byte 49, so this length covers them all.
  if (file.size() < kColourTableStart) {
    return refuse(file.empty() ? "the file is empty" : "too short for a BMP");
  }
  if (file[0] != 'B' || file[1] != 'M') return refuse("not a BMP file");
  const uint32_t pixelOffset = read32(file, 10);
  if (const uint32_t infoBytes = read32(file, 14); infoBytes != kInfoHeaderBytes) {
    // Image programs often write the larger headers of later Windows versions.
    return refuse("its information header is " + std::to_string(infoBytes) + " bytes, not 40");
  }
  const auto width = static_cast<int32_t>(read32(file, 18));
  // Read as signed, so a top-down file's negative height fails the range check below.
  const auto height = static_cast<int32_t>(read32(file, 22));
  const uint32_t planes = read16(file, 26);
  const uint32_t bitCount = read16(file, 28);
  const uint32_t compression = read32(file, 30);
  const uint32_t coloursUsed = read32(file, 46);
  // Rows must be stored bottom-up (positive height), as the editor's files are.
  if (width < 1 || height < 1 || width > kMaxSide || height > 65535) {
    return refuse("its size " + std::to_string(width) + " x " + std::to_string(height) +
                  " is out of range (rows must be stored bottom-up)");
  }
  if (planes != 1 || compression != 0) return refuse("it is compressed");
  // These depths get a result of their own, so the caller can tell them from a refused file.
  if (bitCount == 15 || bitCount == 16 || bitCount == 24 || bitCount == 32) {
    if (whyRefused != nullptr) {
      *whyRefused = std::to_string(bitCount) + " bits per pixel, not 1, 4 or 8";
    }
    return BitmapResult::NoPixels;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
    return refuse(std::to_string(bitCount) + " bits per pixel, not 1, 4 or 8");
  }
  if (coloursUsed > 256) return refuse("more than 256 colours");
  // Both limits matter later: the subtractions from pixelOffset and from the file size are
  // unsigned and would wrap.
  if (pixelOffset < kColourTableStart || pixelOffset > file.size()) {
    return refuse("its pixels start outside the file");
  }
  // The table's length comes from the gap before the pixels, not from coloursUsed: an offset of
  // 118 gives (118 - 54) / 4 = 16 entries.
  const size_t paletteEntries = (pixelOffset - kColourTableStart) / 4;
  if (paletteEntries > 256) return refuse("more than 256 colours");

  // Rows are padded to a multiple of 4 bytes: 10 pixels of 4 bits are 40 bits, which take 8 bytes.
  const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  if (rowBytes * static_cast<size_t>(height) > file.size() - pixelOffset) {
    return refuse("its pixel rows are cut short");
  }
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (kBlockHeaderBytes + pixelCount > block.size()) {
    return refuse("its " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels are more than the " + std::to_string(block.size() - kBlockHeaderBytes) +
                  " its block holds");
  }

  for (size_t i = 0; i < paletteEntries; ++i) {
    const size_t at = kColourTableStart + 4 * i;
    // The file stores blue, green, red and a fourth byte that is skipped. Palette entries past the
    // table keep their old colours.
    palette[i] = {file[at + 2], file[at + 1], file[at]};
  }
  writeBlockHeader(block, width, height, kDepthLoaded);
  uint8_t* to = block.data() + kBlockHeaderBytes;
  const int mask = (1 << bitCount) - 1;
  for (int row = 0; row < height; ++row) {
    // The file's last row is the top of the picture, so rows are read backwards while the block
    // fills forwards.
    const uint8_t* source = file.data() + pixelOffset + rowBytes * (height - 1 - row);
    for (int x = 0; x < width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bitCount;
      // The leftmost pixel sits in the highest bits. With 4 bits, x = 3 starts at bit 12: byte 1,
      // shift 0, its low half.
      const int shift = 8 - static_cast<int>(bitCount) - static_cast<int>(bit % 8);
      *to++ = static_cast<uint8_t>((source[bit / 8] >> shift) & mask);
    }
  }
  return BitmapResult::Loaded;
}

}  // namespace brimstack
