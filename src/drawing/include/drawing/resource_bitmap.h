// loadResourceBitmap: the one way the editor and its tools read a bitmap file: through the file
// layer's safe read (regular files only, never blocking, never more than the block can use),
// then the BMP rule of loadBitmapBytes.
#ifndef BRIMSTACK_DRAWING_RESOURCE_BITMAP_H
#define BRIMSTACK_DRAWING_RESOURCE_BITMAP_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/screen.h"

namespace brimstack {

struct ResourceBitmapLoad {
  BitmapResult result = BitmapResult::Refused;
  // Why the bitmap cannot be used ("no such file", "it is a folder", "its information header is
  // 124 bytes, not 40"); empty when it loaded.
  std::string reason;
};

// Reads the file named by a resource path ("BKResources\RVLTILES.bmp"; the backslash separates
// folder and file) and applies loadBitmapBytes. A file that cannot be read is Refused, changing
// neither block nor palette.
ResourceBitmapLoad loadResourceBitmap(std::string_view resourcePath, std::span<uint8_t> block,
                                      Palette& palette);

}  // namespace brimstack

#endif
