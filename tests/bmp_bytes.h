// BMP files built in memory for the tests: any size, depth and colour count, with a pixel rule.
#ifndef BRIMSTACK_TESTS_BMP_BYTES_H
#define BRIMSTACK_TESTS_BMP_BYTES_H

#include <cstddef>
#include <cstdint>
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

// A BMP whose pixel (x, y), top row y = 0, is pixelAt(x, y); paletteEntries colours (entry i is
// red i, green 2i, blue 3i).
inline std::vector<uint8_t> makeBmp(int width, int height, int bits, int paletteEntries,
                             int (*pixelAt)(int, int)) {
  const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t offset = 54 + 4 * static_cast<size_t>(paletteEntries);
  std::vector<uint8_t> bytes(offset + rowBytes * height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  put32(bytes, 10, static_cast<uint32_t>(offset));
  put32(bytes, 14, 40);
  put32(bytes, 18, static_cast<uint32_t>(width));
  put32(bytes, 22, static_cast<uint32_t>(height));
  put16(bytes, 26, 1);
  put16(bytes, 28, static_cast<uint32_t>(bits));
  for (int i = 0; i < paletteEntries; ++i) {
    bytes[54 + 4 * i] = static_cast<uint8_t>(3 * i);
    bytes[54 + 4 * i + 1] = static_cast<uint8_t>(2 * i);
    bytes[54 + 4 * i + 2] = static_cast<uint8_t>(i);
  }
  if (bits <= 8) {
    for (int y = 0; y < height; ++y) {
      uint8_t* row = bytes.data() + offset + rowBytes * (height - 1 - y);  // bottom-up
      for (int x = 0; x < width; ++x) {
        const int bit = x * bits;
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (pixelAt(x, y) << (8 - bits - bit % 8)));
      }
    }
  }
  return bytes;
}

}  // namespace brimstack

#endif
