// The shared 8-bit frame turned into 32-bit ARGB pixels through its palette, as a window shows
// it. Kept apart from the SDL backend so that the conversion can be measured without a window.
#ifndef BRIMSTACK_PLATFORM_ARGB_FRAME_H
#define BRIMSTACK_PLATFORM_ARGB_FRAME_H

#include <cstdint>
#include <span>
#include <vector>

#include "platform/screen.h"

namespace brimstack {

// Writes the 800 x 600 frame into target, one row of 800 ARGB pixels (alpha 255) every pitch
// bytes; pitch is at least 800 * 4.
void convertToArgb(const Screen& screen, uint32_t* target, int pitch);

// A rectangle of the frame: width x height pixels from (x, y).
struct FrameRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FrameRect&) const = default;
};

// Rows per band of changedRects.
constexpr int kChangeBandRows = 16;
// Where the frame differs from `shown`, the pixels presented last (800 x 600 of them): for each
// band of kChangeBandRows rows that holds a change, one rectangle over the band's rows that
// changed, from the leftmost changed column to the rightmost. The whole frame when shown is not
// a whole frame.
std::vector<FrameRect> changedRects(const Screen& screen, std::span<const uint8_t> shown);

// Writes the rectangle of the frame into target as ARGB pixels, each a scale x scale block:
// frame pixel (x, y) lands at target pixels (x * scale .. , y * scale ..), the target's rows
// pitch bytes apart.
void convertRectToArgb(const Screen& screen, const FrameRect& rect, int scale, uint32_t* target,
                       int pitch);

// As convertRectToArgb, for a target that already shows `shown` (the 800 x 600 pixels presented
// last, through the same palette): only the pixels of the rectangle that differ from it are
// sure to be written (with some alike beside them); every pixel when shown is not a whole frame.
void convertChangedToArgb(const Screen& screen, std::span<const uint8_t> shown,
                          const FrameRect& rect, int scale, uint32_t* target, int pitch);

}  // namespace brimstack

#endif
