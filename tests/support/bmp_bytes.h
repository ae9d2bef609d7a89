// The one BMP builder of the tests, the fuzz seeds and the benchmarks: uncompressed files of any
// size, depth and colour count built in memory, with a pixel rule, and the field writers that
// make the damaged variants.
#ifndef BRIMSTACK_TEST_SUPPORT_BMP_BYTES_H
#define BRIMSTACK_TEST_SUPPORT_BMP_BYTES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace brimstack {

inline void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
inline void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

struct BmpShape {
  int width;
  int height;
  int bits;     // 1, 4, 8 or 24
  int colours;  // entries in the colour table, also written as the colour count
  int gap = 0;  // bytes between the colour table and the pixels
};

// A BMP with a 40-byte information header and rows bottom-up, padded to four bytes, whose pixel
// (x, y), top row y = 0, is pixelAt(x, y) masked to the depth (24 bits: blue, green, red from
// the low byte up). Colour table entry i is red i, green 2i, blue 3i.
inline std::vector<uint8_t> makeBmp(const BmpShape& shape,
                                    const std::function<uint32_t(int, int)>& pixelAt) {
  const size_t rowBytes = (static_cast<size_t>(shape.width) * shape.bits + 31) / 32 * 4;
  const size_t offset = 54 + 4 * static_cast<size_t>(shape.colours) + shape.gap;
  std::vector<uint8_t> bytes(offset + rowBytes * shape.height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  put32(bytes, 10, static_cast<uint32_t>(offset));
  put32(bytes, 14, 40);
  put32(bytes, 18, static_cast<uint32_t>(shape.width));
  put32(bytes, 22, static_cast<uint32_t>(shape.height));
  put16(bytes, 26, 1);
  put16(bytes, 28, static_cast<uint32_t>(shape.bits));
  put32(bytes, 34, static_cast<uint32_t>(rowBytes * shape.height));
  put32(bytes, 38, 2835);  // 72 dots an inch
  put32(bytes, 42, 2835);
  put32(bytes, 46, static_cast<uint32_t>(shape.colours));
  for (int i = 0; i < shape.colours; ++i) {
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    bytes[at] = static_cast<uint8_t>(3 * i);  // blue
    bytes[at + 1] = static_cast<uint8_t>(2 * i);
    bytes[at + 2] = static_cast<uint8_t>(i);  // red
  }
  for (int y = 0; y < shape.height; ++y) {
    uint8_t* row = bytes.data() + offset + rowBytes * (shape.height - 1 - y);
    for (int x = 0; x < shape.width; ++x) {
      const uint32_t value = pixelAt(x, y);
      if (shape.bits == 24) {
        row[3 * x] = static_cast<uint8_t>(value);
        row[3 * x + 1] = static_cast<uint8_t>(value >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(value >> 16);
        continue;
      }
      const size_t bit = static_cast<size_t>(x) * shape.bits;
      const int shift = 8 - shape.bits - static_cast<int>(bit % 8);
      row[bit / 8] |= static_cast<uint8_t>((value & ((1u << shape.bits) - 1)) << shift);
    }
  }
  return bytes;
}

}  // namespace brimstack

#endif
