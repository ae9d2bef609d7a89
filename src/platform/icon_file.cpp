// The .ico reader: its directory, then one 32-bit BITMAPINFOHEADER picture, read bottom-up with
// every offset and size checked against the file, as the bytes come from the build but the code
// must not trust them further than they reach.
#include "platform/icon_file.h"

#include <cstddef>

namespace brimstack {

namespace {

uint32_t little(std::span<const uint8_t> bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

}  // namespace

std::optional<IconPicture> iconPictureFromIco(std::span<const uint8_t> file, int side) {
  constexpr size_t kDirectory = 6;
  constexpr size_t kEntry = 16;
  constexpr size_t kInfoHeader = 40;
  if (side < 1 || side > 256 || file.size() < kDirectory) return std::nullopt;
  if (little(file, 0, 2) != 0 || little(file, 2, 2) != 1) return std::nullopt;
  const size_t count = little(file, 4, 2);
  if (file.size() < kDirectory + count * kEntry) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kDirectory + i * kEntry;
    // 0 in the directory's one-byte width and height stands for 256.
    const int width = file[entry] == 0 ? 256 : file[entry];
    const int height = file[entry + 1] == 0 ? 256 : file[entry + 1];
    if (width != side || height != side) continue;
    const size_t size = little(file, entry + 8, 4);
    const size_t offset = little(file, entry + 12, 4);
    if (offset > file.size() || size > file.size() - offset || size < kInfoHeader) continue;
    const std::span<const uint8_t> image = file.subspan(offset, size);
    const size_t header = little(image, 0, 4);
    const size_t pixels = size_t(side) * size_t(side) * 4;
    // The header's height counts the mask below the colour rows too: twice the side.
    if (header < kInfoHeader || little(image, 4, 4) != uint32_t(side) ||
        little(image, 8, 4) != uint32_t(2 * side) || little(image, 14, 2) != 32 ||
        little(image, 16, 4) != 0 || header > image.size() || image.size() - header < pixels) {
      continue;
    }
    IconPicture picture{side, side, std::vector<uint32_t>(size_t(side) * size_t(side))};
    for (int y = 0; y < side; ++y) {
      const size_t row = header + size_t(side - 1 - y) * size_t(side) * 4;
      for (int x = 0; x < side; ++x) {
        picture.argb[size_t(y) * size_t(side) + size_t(x)] = little(image, row + size_t(x) * 4, 4);
      }
    }
    return picture;
  }
  return std::nullopt;
}

}  // namespace brimstack
