// 8-bit BMP encoding for our resource bitmaps.
#include "tools/bmp_writer.h"

#include <fstream>

namespace brimstack {

namespace {

// Turns a top-down picture of palette indices into a complete BMP in memory, then writes it out in
// one piece. encodeBmp8 appends the headers, colour table and rows strictly in file order, with
// put16 and put32 giving the little-endian numbers. The sizes are worked out beforehand because
// the headers hold them.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kColourTableBytes = 256 * 4;

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp8(int width, int height, std::span<const uint8_t> pixels,
                                const Palette& palette) {
  const auto w = static_cast<uint32_t>(width);
  const auto h = static_cast<uint32_t>(height);
  // Rounds the row up to a multiple of four: 13 becomes 16, 208 stays 208.
  const uint32_t stride = (w + 3) / 4 * 4;
  const uint32_t pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes;
  const uint32_t imageBytes = stride * h;

  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, pixelOffset + imageBytes);
  put32(out, 0);  // reserved
  put32(out, pixelOffset);

  put32(out, kInfoHeaderBytes);
  put32(out, w);
  put32(out, h);  // positive: rows bottom-up
  put16(out, 1);  // planes
  put16(out, 8);  // bits per pixel
  put32(out, 0);  // no compression
  put32(out, imageBytes);
  put32(out, 2835);  // 72 dots per inch, both ways
  put32(out, 2835);
  put32(out, 256);  // colours used
  put32(out, 0);    // all of them important

  // Table entries are stored blue first, with a fourth byte of zero.
  for (const Rgb& c : palette) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }

  // Testing before the decrement lets the unsigned counter visit row 0 and stop. The last picture
  // row goes out first, and pixels must hold at least w * h entries.
  for (uint32_t row = h; row-- > 0;) {
    const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(row * w);
    out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(w));
    for (uint32_t pad = w; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

bool writeBmp8(const std::string& path, int width, int height, std::span<const uint8_t> pixels,
               const Palette& palette) {
  const std::vector<uint8_t> bytes = encodeBmp8(width, height, pixels, palette);
  // An existing file at this path is emptied and replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace brimstack
