// A PNG the level tool wrote (or encoded in memory), read back as RGB rows with libpng, for the
// tests of its pictures.
#ifndef BRIMSTACK_TEST_SUPPORT_PNG_PICTURE_H
#define BRIMSTACK_TEST_SUPPORT_PNG_PICTURE_H

#include <png.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace brimstack {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// The rest of a read that png_image_begin_read_... started; empty when it failed.
inline Picture finishPngRead(png_image& image, bool begun) {
  Picture picture;
  if (!begun) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// An empty picture when the file is no PNG libpng reads.
inline Picture readPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return finishPngRead(image, png_image_begin_read_from_file(&image, path.c_str()) != 0);
}

// The same for a PNG's bytes in memory.
inline Picture readPngBytes(std::span<const uint8_t> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return finishPngRead(image,
                       png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0);
}

}  // namespace brimstack

#endif
