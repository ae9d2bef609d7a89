// PNG output through libpng's simplified write interface.
#include "tools/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brimstack {

namespace {

// The sign tests run first because a negative int cast to size_t would turn into a huge number. A
// 208 x 1104 picture needs 229632 bytes as indices and 688896 as RGB.
bool validSize(int width, int height, size_t bytes, size_t bytesPerPixel) {
  return width > 0 && height > 0 &&
         bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
}

png_image imageHeader(int width, int height, png_uint_32 format) {
  png_image image;
  // libpng also reads fields that are not set below, so they must start at zero.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  return image;
}

bool finish(png_image& image, const std::string& path, const void* pixels, const void* colourMap) {
  // The zero row stride tells libpng that the rows are packed end to end, which is the layout
  // validSize has checked.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colourMap);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

bool writePngRgb(const std::string& path, int width, int height, std::span<const uint8_t> rgb) {
  if (!validSize(width, height, rgb.size(), 3)) return false;
  png_image image = imageHeader(width, height, PNG_FORMAT_RGB);
  return finish(image, path, rgb.data(), nullptr);
}

bool writePngIndexed(const std::string& path, int width, int height,
                     std::span<const uint8_t> indices, std::span<const Rgb> palette) {
  if (!validSize(width, height, indices.size(), 1)) return false;
  if (palette.empty() || palette.size() > 256) return false;
  // Each index selects a colour map entry, so with a palette of 4 colours index 3 passes and index
  // 4 is refused.
  const bool inRange = std::all_of(indices.begin(), indices.end(),
                                   [&](uint8_t i) { return i < palette.size(); });
  if (!inRange) return false;
  // PNG_FORMAT_RGB_COLORMAP takes three bytes per entry, in the order red, green, blue.
  std::vector<uint8_t> colourMap;
  colourMap.reserve(palette.size() * 3);
  for (const Rgb& c : palette) {
    colourMap.push_back(c.red);
    colourMap.push_back(c.green);
    colourMap.push_back(c.blue);
  }
  png_image image = imageHeader(width, height, PNG_FORMAT_RGB_COLORMAP);
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  return finish(image, path, indices.data(), colourMap.data());
}

}  // namespace brimstack
