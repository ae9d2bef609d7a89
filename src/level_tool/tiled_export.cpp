// Export of a level as a Tiled JSON map: layer cells Tiled can show and edit, and properties for
// the rest.
#include "level_tool/tiled_export.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "level/level_doors.h"
#include "level/level_file.h"
#include "tiled_map_json.h"

namespace brimstack {

using namespace tiled;

namespace {

// Goes into the tileset as 'imageheight', which Tiled reads in pixels, so this has to be a count
// of pixel rows and not of tile rows.
constexpr int kSheetImageHeight = kTileSheetMinRows;

// The four texts below are for the designer, who reads them in Tiled as the 'about' property of a
// layer or of the map. Tile numbers, limits and property names are typed out in them by hand, so a
// change to the gid or symbol mapping needs the same change here.
constexpr const char* kTilesAbout =
    "Tile numbers of the level, tile n as gid n + 1. A number beyond the sheet (above 896) shows "
    "tile 0, as in the editor, and is kept in 'values' as H,V=number while the cell shows tile 0.";
constexpr const char* kObjectsAbout =
    "Object codes, each shown by its symbol tile as in the editor's map view. Paint with the "
    "symbol tiles (858..889, 157, 386); tile 878 places a door leading to (1, 1), or where its "
    "object in layer 'doors' says; tile 877 or an empty cell clears the object. A code the symbol "
    "does not tell (a door's exit, a code without "
    "a symbol) is kept in 'values' as H,V=code while the cell keeps the symbol export gave it.";
constexpr const char* kDoorsAbout =
    "One object per door, on the door's cell. Its properties exitH and exitV are the door's exit "
    "cell, counted from 1 as the level file counts (Tiled's own x and y count from 0): edit them "
    "to relink the door. A door painted in 'objects' without an object here leads to (1, 1); an "
    "object whose centre is on no door cell is refused.";
// 'header' and 'source-file' are the property names tiledMapJson writes and the importer's
// readProperties looks up; the three have to stay the same.
constexpr const char* kMapAbout =
    "A Brimstack level. 'header' holds the level file's header bytes in hex; 'source-file', when "
    "present, the whole file in base64, written back as it was while the layers still hold the "
    "same level. Import with: brimstack-level import MAP.tmj -o LEVEL0name.RVL";

Json property(const char* name, const std::string& value) {
  return Json{{"name", name}, {"type", "string"}, {"value", value}};
}

// A layer with its data left as a placeholder; the rows are laid out by hand afterwards, one map
// row to a line, so the file reads well and diffs well.
Json tileLayer(int id, const char* name, const LevelGrid& grid, const char* about,
               const CellValues& values) {
  Json properties = Json::array({property("about", about)});
  // Left out when each cell already tells its own value; import then takes every cell as it shows.
  if (!values.empty()) properties.push_back(property("values", valuesText(values)));
  return Json{{"data", std::string("@data-") + name + "@"},
              {"height", grid.mapV},
              {"id", id},
              {"name", name},
              {"opacity", 1},
              {"properties", properties},
              {"type", "tilelayer"},
              {"visible", true},
              {"width", grid.mapH},
              {"x", 0},
              {"y", 0}};
}

// The doors as Tiled's rectangle objects, one tile each at its cell's top-left pixel, so that
// Tiled draws each over its door and lists its exit in the object's properties.
Json doorsLayer(int id, const LevelGrid& grid) {
  Json objects = Json::array();
  // Ids count up from 1, so three doors get 1 to 3 and tiledMapJson gives 4 as 'nextobjectid'.
  int objectId = 0;
  for (const LevelDoor& door : doorsOf(grid)) {
    const auto exitProperty = [](const char* name, int value) {
      return Json{{"name", name}, {"type", "int"}, {"value", value}};
    };
    // Level cells count from 1 and Tiled's pixels from 0, hence the - 1. A door at h = 3 gets x =
    // 2 tiles; import takes the centre at 2.5 tiles, rounds down to 2 and adds 1, which is cell 3
    // again. The full tile size matters, since import finds the door by the object's centre.
    objects.push_back(Json{{"height", kTileSize},
                           {"id", ++objectId},
                           {"name", "door"},
                           {"properties", Json::array({exitProperty(kExitH, door.exit.h),
                                                       exitProperty(kExitV, door.exit.v)})},
                           {"rotation", 0},
                           {"type", ""},
                           {"visible", true},
                           {"width", kTileSize},
                           {"x", (door.door.h - 1) * kTileSize},
                           {"y", (door.door.v - 1) * kTileSize}});
  }
  return Json{{"draworder", "topdown"},
              {"id", id},
              {"name", kDoorsLayer},
              {"objects", objects},
              {"opacity", 1},
              {"properties", Json::array({property("about", kDoorsAbout)})},
              {"type", "objectgroup"},
              {"visible", true},
              {"x", 0},
              {"y", 0}};
}

// The JSON array for one layer, width numbers to a line: 5, 0, 0, 7 at width 2 gives the rows
// "5,0," and "0,7". The indents fit a layer's keys in the two-space dump. A map of no cells gives
// "[]", and as the loop does not run then, a width of 0 is never divided by.
std::string dataText(const std::vector<int>& gids, int width) {
  std::string text = "[";
  for (size_t i = 0; i < gids.size(); ++i) {
    if (i % size_t(width) == 0) text += "\n        ";
    text += std::to_string(gids[i]);
    if (i + 1 < gids.size()) text += ',';
  }
  text += gids.empty() ? "]" : "\n      ]";
  return text;
}

void replacePlaceholder(std::string& text, const std::string& placeholder,
                        const std::string& with) {
  // The quotes are part of the match, so the string value as a whole gives way to a bare array;
  // left in place, they would make the data a string, which import refuses.
  const std::string quoted = '"' + placeholder + '"';
  const size_t at = text.find(quoted);
  if (at != std::string::npos) text.replace(at, quoted.size(), with);
}

// What the two tile layers show of each cell, row by row, and the values they keep beside.
struct LayerCells {
  // Both lists hold mapH * mapV gids in the same order, the count import demands of a layer's
  // data.
  std::vector<int> tileGids;
  std::vector<int> objectGids;
  CellValues tileValues;
  CellValues objectValues;
};

// Goes along each row before the next, as Tiled orders a layer's data and as the importer's
// fillPlanes reads it back. The planes are indexed column first and from 1.
LayerCells layerCells(const LevelGrid& grid) {
  LayerCells cells;
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const int32_t tile = grid.tilePlane[h][v];
      cells.tileGids.push_back(tileGid(tile));
      // Kept only where the gid does not lead back to the number. Tile 5 has gid 6 and 6 - 1 = 5,
      // so nothing is kept; tile 2000 shows tile 0, so 2000 is kept for its cell.
      if (tileGid(tile) - kFirstGid != tile) cells.tileValues[{h, v}] = tile;
      const ObjectCode code = grid.objectPlane[h][v];
      const int gid = objectGid(code);
      cells.objectGids.push_back(gid);
      // The code import would read from the symbol alone. It is empty when the symbol stands for
      // no code, and an empty optional differs from any code, so that cell's code is kept too. A
      // door to (5, 7) shows the same symbol as one to (1, 1) and is kept for its exit.
      const std::optional<ObjectCode> shown =
          gid == 0 ? std::optional<ObjectCode>(kNoObject) : codeForSymbol(gid - kFirstGid);
      if (shown != code) cells.objectValues[{h, v}] = code;
    }
  }
  return cells;
}

// The tile sheet as the map's one tileset, embedded.
Json sheetTileset(const TiledTileset& tileset) {
  // Import maps gids to tiles by 'firstgid' alone, so it must be the same kFirstGid that the
  // layers' gids were made with.
  return Json{{"columns", kSheetColumns},
              {"firstgid", kFirstGid},
              {"image", tileset.image},
              {"imageheight", kSheetImageHeight},
              {"imagewidth", kTileSheetWidth},
              {"margin", 0},
              {"name", "RVLTILES"},
              {"spacing", 0},
              {"tilecount", kRealTiles},
              {"tileheight", kTileSize},
              {"tilewidth", kTileSize},
              {"transparentcolor", colourText(tileset.colourZero)}};
}

}  // namespace

std::string tiledMapJson(const LevelGrid& grid, std::span<const uint8_t> levelFile,
                         const TiledTileset& tileset) {
  const LayerCells cells = layerCells(grid);
  Json properties =
      Json::array({property("about", kMapAbout), property("header", hexText(grid.header))});
  // The level as import would write it from the layers alone. If the given file differs in any
  // byte or in length, the layers cannot bring it back, so the file itself goes along; import
  // returns it as long as the edited map still holds the same level.
  const FileBytes plain = levelFileBytes(grid);
  if (!std::equal(plain.begin(), plain.end(), levelFile.begin(), levelFile.end())) {
    properties.push_back(property("source-file", base64Text(levelFile)));
  }
  const Json map{
      {"backgroundcolor", colourText(tileset.colourZero)},
      {"compressionlevel", -1},
      {"height", grid.mapV},
      {"infinite", false},
      {"layers", Json::array({tileLayer(1, kTilesLayer, grid, kTilesAbout, cells.tileValues),
                              tileLayer(2, kObjectsLayer, grid, kObjectsAbout, cells.objectValues),
                              doorsLayer(3, grid)})},
      {"nextlayerid", 4},
      {"nextobjectid", doorsOf(grid).size() + 1},
      {"orientation", "orthogonal"},
      {"properties", properties},
      {"renderorder", "right-down"},
      {"tiledversion", "1.10.2"},
      {"tileheight", kTileSize},
      {"tilesets", Json::array({sheetTileset(tileset)})},
      {"tilewidth", kTileSize},
      {"type", "map"},
      {"version", "1.10"},
      {"width", grid.mapH}};
  // A sheet path that is not UTF-8 is written with replacement characters rather than refused.
  std::string text = map.dump(2, ' ', false, Json::error_handler_t::replace);
  // Has to wait until after the dump, which would put each number on a line of its own. The
  // placeholder must be spelled exactly as tileLayer spells it: one that is not found is passed
  // over without an error, and the layer would keep a string for its data.
  replacePlaceholder(text, std::string("@data-") + kTilesLayer + "@",
                     dataText(cells.tileGids, grid.mapH));
  replacePlaceholder(text, std::string("@data-") + kObjectsLayer + "@",
                     dataText(cells.objectGids, grid.mapH));
  return text + "\n";
}

}  // namespace brimstack
