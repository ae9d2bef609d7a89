// PNG encoding with libpng into memory. libpng reports errors through a callback that must not
// return; ours longjmps back to the one frame that called setjmp, and nothing between the two
// holds an object with a destructor, so no C++ cleanup is skipped and no exception crosses
// libpng's C frames.
#include "level_tool/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

namespace brimstack {

namespace {

bool validSize(int width, int height, size_t bytes, size_t bytesPerPixel) {
  return width > 0 && height > 0 &&
         bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
}

// Everything the callbacks touch, set up before setjmp so that nothing the jump could leave
// indeterminate is read after it.
struct Encoding {
  std::vector<uint8_t>* out = nullptr;
  char message[160] = {};
};

void onError(png_structp png, png_const_charp message) {
  auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
  std::snprintf(encoding->message, sizeof encoding->message, "%s",
                message != nullptr ? message : "libpng error");
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    encoding->out->insert(encoding->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  // Outside the handler: a jump out of a catch block would leave the exception alive.
  if (!grown) png_error(png, "out of memory");
}

// The default flush would take the output pointer for a FILE.
void onFlush(png_structp) {}

struct Layout {
  int width;
  int height;
  int colourType;
  size_t rowBytes;
  const uint8_t* pixels;
  const png_color* palette;
  int paletteSize;
};

// The only function with setjmp; its locals are not changed after it, so they stay valid after
// a jump.
bool encodeRows(const Layout& layout, Encoding& encoding) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, onError, onWarning);
  if (png == nullptr) {
    std::snprintf(encoding.message, sizeof encoding.message, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(encoding.message, sizeof encoding.message, "libpng could not start");
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &encoding, onWrite, onFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), 8, layout.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.palette != nullptr) png_set_PLTE(png, info, layout.palette, layout.paletteSize);
  png_write_info(png, info);
  for (int y = 0; y < layout.height; ++y) {
    png_write_row(png, layout.pixels + size_t(y) * layout.rowBytes);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

PngBytes encode(const Layout& layout) {
  PngBytes result;
  Encoding encoding;
  encoding.out = &result.bytes;
  if (!encodeRows(layout, encoding)) {
    result.bytes.clear();
    result.error = std::string("cannot encode the picture: ") + encoding.message;
  }
  return result;
}

WriteOutcome writeEncoded(const std::string& path, const PngBytes& png) {
  if (!png.error.empty()) return WriteOutcome{false, png.error};
  return writeOutputFile(path, png.bytes);
}

}  // namespace

PngBytes encodePngRgb(int width, int height, std::span<const uint8_t> rgb) {
  if (!validSize(width, height, rgb.size(), 3)) return {{}, "the picture's size is wrong"};
  return encode({width, height, PNG_COLOR_TYPE_RGB, size_t(width) * 3, rgb.data(), nullptr, 0});
}

PngBytes encodePngIndexed(int width, int height, std::span<const uint8_t> indices,
                          std::span<const Rgb> palette) {
  if (!validSize(width, height, indices.size(), 1)) return {{}, "the picture's size is wrong"};
  if (palette.empty() || palette.size() > 256) return {{}, "the palette is not 1 to 256 colours"};
  const bool inRange =
      std::all_of(indices.begin(), indices.end(), [&](uint8_t i) { return i < palette.size(); });
  if (!inRange) return {{}, "a pixel names a colour beyond the palette"};
  std::vector<png_color> colours;
  colours.reserve(palette.size());
  for (const Rgb& c : palette) colours.push_back(png_color{c.red, c.green, c.blue});
  return encode({width, height, PNG_COLOR_TYPE_PALETTE, size_t(width), indices.data(),
                 colours.data(), static_cast<int>(colours.size())});
}

WriteOutcome writePngRgb(const std::string& path, int width, int height,
                         std::span<const uint8_t> rgb) {
  return writeEncoded(path, encodePngRgb(width, height, rgb));
}

WriteOutcome writePngIndexed(const std::string& path, int width, int height,
                             std::span<const uint8_t> indices, std::span<const Rgb> palette) {
  return writeEncoded(path, encodePngIndexed(width, height, indices, palette));
}

}  // namespace brimstack
