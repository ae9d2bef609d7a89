// The two ways Screen::putTiles draws a whole row: in 32-byte vectors on machines with AVX2, and
// in 16-byte ones everywhere. Private to the platform library and its tests, which hold the one
// to the other.
#ifndef BRIMSTACK_PLATFORM_SCREEN_PATHS_H
#define BRIMSTACK_PLATFORM_SCREEN_PATHS_H

#include <cstdint>
#include <span>

#include "platform/screen.h"

namespace brimstack {

// Widest: what putTiles does, the widest vectors the machine has. Narrow: 16-byte vectors
// alone, as on machines without AVX2.
enum class TileVectors : int { Widest, Narrow };

// putTiles with the vectors chosen.
void putTilesBy(Screen& screen, TileVectors vectors, int x, int y, int columns,
                std::span<const TileCell> cells,
                std::span<const std::span<const uint8_t>> overlays = {});

}  // namespace brimstack

#endif
