// loadBitmapBytes: reads an uncompressed 1-, 4- or 8-bit BMP into an ImageBlock and installs its
// colour table into the palette. Reading the file itself is loadResourceBitmap's (drawing/).
#ifndef BRIMSTACK_PLATFORM_BITMAP_H
#define BRIMSTACK_PLATFORM_BITMAP_H

#include <cstdint>
#include <span>
#include <string>

#include "platform/screen.h"

namespace brimstack {

enum class BitmapResult {
  Loaded,    // pixels in the block, the palette entries replaced
  NoPixels,  // a sound BMP of more than 8 bits per pixel: nothing changed
  Refused,   // missing, unreadable, not such a BMP, or too large for the block: nothing changed
};

// The whole rule on bytes already read: validates every header field it uses before touching
// block or palette. The block gets depth code 0, top row first; the first
// (pixel offset - 54) / 4 palette entries are replaced (blue, green, red, reserved). Unless the
// file loaded, whyRefused (when given) receives the reason ("its information header is 124
// bytes, not 40").
BitmapResult loadBitmapBytes(std::span<const uint8_t> file, std::span<uint8_t> block,
                             Palette& palette, std::string* whyRefused = nullptr);

// The most bytes of a BMP file that can matter for a block of this capacity: headers, the
// largest colour table, and the pixel rows at their widest padding (a 1-pixel-wide row still
// takes 4 bytes). A reader need read no more than this.
constexpr size_t bitmapReadLimit(size_t blockCapacity) { return 54 + 4 * 256 + 4 * blockCapacity; }

}  // namespace brimstack

#endif
