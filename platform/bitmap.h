// loadBitmap: reads an uncompressed 1-, 4- or 8-bit BMP into an ImageBlock and installs its
// colour table into the palette. Used at start-up for the four resource bitmaps and by the tools.
#ifndef BRIMSTACK_PLATFORM_BITMAP_H
#define BRIMSTACK_PLATFORM_BITMAP_H

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/screen.h"

namespace brimstack {

enum class BitmapResult {
  Loaded,        // pixels in the block, the palette entries replaced
  NoPixels,      // a sound BMP of more than 8 bits per pixel: nothing changed
  Refused,       // missing, unreadable, not such a BMP, or too large for the block: nothing changed
};

// The whole rule on bytes already read: validates every header field it uses before touching
// block or palette. The block gets depth code 0, top row first; the first
// (pixel offset - 54) / 4 palette entries are replaced (blue, green, red, reserved).
BitmapResult loadBitmapBytes(std::span<const uint8_t> file, std::span<uint8_t> block,
                             Palette& palette);

// Reads the file named by a resource path ("BKResources\RVLTILES.bmp"; the backslash separates
// folder and file) and applies loadBitmapBytes.
BitmapResult loadBitmap(std::string_view resourcePath, std::span<uint8_t> block, Palette& palette);

}  // namespace brimstack

#endif
