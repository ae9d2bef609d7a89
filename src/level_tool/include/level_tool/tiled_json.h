// A level as a Tiled JSON map (.tmj) and back, so that export then import gives the file back
// byte for byte.
#ifndef BRIMSTACK_LEVEL_TOOL_TILED_JSON_H
#define BRIMSTACK_LEVEL_TOOL_TILED_JSON_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack {

// The map has a tile layer of tile numbers and one of object symbols over the tile sheet as an
// embedded tileset, and an object layer of the doors with their exits; whatever the layers cannot
// show is kept in custom properties.
struct TiledTileset {
  std::string image;  // RVLTILES.bmp, relative to the map file's folder
  // Palette entry 0: the colour the object symbols are see-through in, and the map's background,
  // so that Tiled shows the cells as the map view does.
  Rgb colourZero;
};

// The map for a level read from these file bytes (the level's size must fit the planes). A file
// that the editor would not write back the same (run records, missing or extra bytes) is kept
// whole in the map property "source-file".
std::string tiledMapJson(const LevelGrid& grid, std::span<const uint8_t> levelFile,
                         const TiledTileset& tileset);

// The longest map text import takes: export of a 256 x 256 level whose every cell is a door
// writes about 33 MiB (some 500 bytes a door object), and the kept values and source file add at
// most a few MiB; the rest leaves room for Tiled's own layout when it saves the map.
constexpr size_t kMaxTiledMapBytes = size_t{64} << 20;

struct TiledImport {
  std::string error;               // empty when levelFile holds the level
  std::vector<uint8_t> levelFile;  // the bytes of the level file
  std::vector<std::string> notes;  // what the import decided besides copying cells
};

// The level file for a Tiled map, made from the layers "tiles" and "objects" and the
// properties export writes, with the door exits of the object layer "doors" where it has them;
// a map without the properties (made in Tiled) gets a new level's header. Gids
// are read through the tileset holding each (the largest firstgid at or below it). Any text
// gives a result, never an exception: a wrongly typed field, nesting deeper than 64, a size
// above 256 x 256 and the like give an error naming what is wrong.
TiledImport levelFromTiledJson(std::string_view text);

}  // namespace brimstack

#endif
