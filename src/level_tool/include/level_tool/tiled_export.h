// A level as a Tiled JSON map (.tmj), laid out so that import gives the file back byte for byte.
#ifndef BRIMSTACK_LEVEL_TOOL_TILED_EXPORT_H
#define BRIMSTACK_LEVEL_TOOL_TILED_EXPORT_H

#include <cstdint>
#include <span>
#include <string>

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

}  // namespace brimstack

#endif
