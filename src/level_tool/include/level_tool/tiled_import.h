// A level file from a Tiled JSON map: one that export wrote and Tiled edited, or one made in Tiled.
#ifndef BRIMSTACK_LEVEL_TOOL_TILED_IMPORT_H
#define BRIMSTACK_LEVEL_TOOL_TILED_IMPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.h"

namespace brimstack {

// The longest map text import takes: export of a 256 x 256 level whose every cell is a door
// writes about 33 MiB (some 500 bytes a door object), and the kept values and source file add at
// most a few MiB; the rest leaves room for Tiled's own layout when it saves the map.
constexpr size_t kMaxTiledMapBytes = size_t{64} << 20;

struct TiledImport {
  std::string error;               // empty when levelFile holds the level
  FileBytes levelFile;             // the bytes of the level file
  std::vector<std::string> notes;  // what the import decided besides copying cells
};

// The level file for a Tiled map, made from the layers "tiles" and "objects" and the
// properties export writes, with the door exits of every object layer named "doors" in any case
// (groups' too) where they have them; two such layers that give a door different exits are
// refused. A map without the properties (made in Tiled) gets a new level's header. Gids
// are read through the tileset holding each (the largest firstgid at or below it). Any text
// gives a result, never an exception: a wrongly typed field, nesting deeper than 64, a size
// above 256 x 256 and the like give an error naming what is wrong.
TiledImport levelFromTiledJson(std::string_view text);

}  // namespace brimstack

#endif
