// The editor's own 8 x 8 font for the printable ASCII characters 32..126.
#ifndef BRIMSTACK_PLATFORM_FONT8X8_H
#define BRIMSTACK_PLATFORM_FONT8X8_H

#include <array>
#include <cstdint>

namespace brimstack {

// Eight rows, top first; bit 7 of a row is the glyph's leftmost pixel. Characters outside 32..126
// give the glyph of '?'.
const std::array<uint8_t, 8>& glyphFor(unsigned char c);

}  // namespace brimstack

#endif
