// The two ways through the level reader and writer: the fast block copy for clean files on
// little-endian machines, and the careful cell-by-cell reading of the format. Private to the
// level library and its tests, which hold the one to the other.
#ifndef BRIMSTACK_LEVEL_LEVEL_FILE_PATHS_H
#define BRIMSTACK_LEVEL_LEVEL_FILE_PATHS_H

#include <cstdint>
#include <span>
#include <vector>

#include "files/file_io.h"
#include "level/level_grid.h"

namespace brimstack {

// Fast: the fast way where the file or level allows it, in the widest vectors the machine has.
// FastNarrow: the same with 16-byte vectors alone, as on machines without AVX2. Careful: always
// the cell-by-cell way.
enum class LevelPath { Fast, FastNarrow, Careful };

// readLevelBytes, with the fast way allowed or not; returns Fast or Careful, the way taken.
LevelPath readLevelBytesBy(LevelGrid& grid, std::span<const uint8_t> file, LevelPath allowed);
// levelFileBytes, likewise; the way taken is stored in *taken when it is given.
FileBytes levelFileBytesBy(const LevelGrid& grid, LevelPath allowed, LevelPath* taken = nullptr);

}  // namespace brimstack

#endif
