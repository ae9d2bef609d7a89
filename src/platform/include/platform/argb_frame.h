// The shared 8-bit frame turned into 32-bit ARGB pixels through its palette, as a window shows
// it. Kept apart from the SDL backend so that the conversion can be measured without a window.
#ifndef BRIMSTACK_PLATFORM_ARGB_FRAME_H
#define BRIMSTACK_PLATFORM_ARGB_FRAME_H

#include <cstdint>

#include "platform/screen.h"

namespace brimstack {

// Writes the 800 x 600 frame into target, one row of 800 ARGB pixels (alpha 255) every pitch
// bytes; pitch is at least 800 * 4.
void convertToArgb(const Screen& screen, uint32_t* target, int pitch);

}  // namespace brimstack

#endif
