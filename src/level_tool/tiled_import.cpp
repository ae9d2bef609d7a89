// Import of a level from a Tiled JSON map, in steps: the map's size, its tilesets and properties,
// the two tile layers, the header, the planes, the doors layers and the level file.
#include "level_tool/tiled_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "level_tool/level_check.h"
#include "tiled_map_json.h"

namespace brimstack {

using namespace tiled;

namespace {

// What export kept in the map's properties.
struct MapProperties {
  std::optional<std::string> header;  // the header's bytes in hex
  std::optional<std::string> source;  // the level file in base64
};

// The cells of the layers 'tiles' and 'objects' and the values kept for them.
struct MapLayers {
  std::vector<uint32_t> tileGids;
  std::vector<uint32_t> objectGids;
  CellValues tileValues;
  CellValues objectValues;
};

// The tile export shows for a kept value, or nothing for an empty cell.
std::optional<int> shownTile(int gid) {
  return gid == 0 ? std::nullopt : std::optional<int>(gid - kFirstGid);
}

// The header for a map whose size differs from the header's (resized in Tiled, or made there):
// the size fields as a new level's, every other byte kept.
LevelHeader resizedHeader(const LevelHeader& old, int mapH, int mapV) {
  LevelHeader header = buildHeader(mapH, mapV);
  for (size_t i = 0; i < std::min(old.size(), header.size()); ++i) {
    const bool sizeField = i < 2 || (i >= 4 && i < 8) || (i >= 18 && i < 20);
    if (!sizeField) header[i] = old[i];
  }
  return header;
}

bool sameLevel(const LevelGrid& a, const LevelGrid& b) {
  if (a.mapH != b.mapH || a.mapV != b.mapV || a.header != b.header) return false;
  for (int h = 1; h <= a.mapH; ++h) {
    for (int v = 1; v <= a.mapV; ++v) {
      if (a.tilePlane[h][v] != b.tilePlane[h][v] || a.objectPlane[h][v] != b.objectPlane[h][v]) {
        return false;
      }
    }
  }
  return true;
}

// The steps of an import, each giving false with the message when the map cannot be a level.
class Importer : public MapFields {
 public:
  Importer(TiledImport& result, LayerData& layerData)
      : MapFields(result.error), result_(result), layerData_(layerData) {}

  // The map's size, once it is a finite orthogonal Tiled map that a level can be.
  bool readMapSize(const Json& map, int& width, int& height) {
    if (!map.is_object()) return fail("not a Tiled map (the file holds " + typeWords(map) + ")");
    std::string type = "map";
    if (!text(map, "map", "type", type)) return false;
    if (type != "map") return fail("not a Tiled map (its type is '" + type + "')");
    std::string orientation = "orthogonal";
    bool infinite = false;
    if (!text(map, "map", "orientation", orientation) || !flag(map, "map", "infinite", infinite)) {
      return false;
    }
    if (orientation != "orthogonal" || infinite) {
      return fail("only a finite orthogonal map can be a level");
    }
    int64_t mapWidth = 0;
    int64_t mapHeight = 0;
    if (!number(map, "map", "width", mapWidth) || !number(map, "map", "height", mapHeight)) {
      return false;
    }
    if (mapWidth < 0 || mapHeight < 0 || mapWidth > kMaxLevelSize || mapHeight > kMaxLevelSize) {
      return fail("the map is " + asGiven(map, "width") + " x " + asGiven(map, "height") +
                  " cells; a level is 0 to " + std::to_string(kMaxLevelSize) +
                  " cells each way, at most " + std::to_string(kMaxLevelSize) + " x " +
                  std::to_string(kMaxLevelSize));
    }
    width = static_cast<int>(mapWidth);
    height = static_cast<int>(mapHeight);
    return true;
  }

  // What export kept in the map's properties, where the map has it.
  bool readProperties(const Json& map, MapProperties& properties) {
    return stringProperty(map, "map", "header", properties.header) &&
           stringProperty(map, "map", "source-file", properties.source);
  }

  bool readLayers(const Json& map, int width, int height, MapLayers& layers) {
    return readGids(map, kTilesLayer, width, height, layers.tileGids, layers.tileValues) &&
           readGids(map, kObjectsLayer, width, height, layers.objectGids, layers.objectValues);
  }

  // The header the map keeps, or a new level's; either way with the map's size in it.
  bool takeHeader(const std::optional<std::string>& headerText, LevelGrid& grid) {
    if (headerText) {
      const auto bytes = bytesFromHex(*headerText);
      if (!bytes || bytes->size() > kHeaderSize) {
        return fail("map property 'header' is not up to 36 bytes in hex");
      }
      grid.header = *bytes;
    } else {
      grid.header = buildHeader(grid.mapH, grid.mapV);
      result_.notes.push_back("no 'header' property: wrote a new level's header");
    }
    // The size the editor will read from the header must be the map's.
    LevelReader sizeBytes{grid.header};
    if ((sizeBytes.byte(4) | sizeBytes.byte(5) << 8) != grid.mapH ||
        (sizeBytes.byte(6) | sizeBytes.byte(7) << 8) != grid.mapV) {
      grid.header = resizedHeader(grid.header, grid.mapH, grid.mapV);
      result_.notes.push_back(
          "the map's size differs from its header's: wrote the size fields of a "
          "new level's header (bytes 0-1, 4-7, 18-19)");
    }
    return true;
  }

  // Both planes from the layers' cells. A kept value stands while the cell still shows the tile
  // export gave it, whatever gid the map's tilesets give that tile.
  bool fillPlanes(const GidMap& gidMap, const MapLayers& layers, LevelGrid& grid) {
    size_t k = 0;
    for (int v = 1; v <= grid.mapV; ++v) {
      for (int h = 1; h <= grid.mapH; ++h, ++k) {
        std::optional<int> tile;
        if (!tileOfGid(gidMap, layers.tileGids[k], kTilesLayer, h, v, tile)) return false;
        const auto tileValue = layers.tileValues.find({h, v});
        if (tileValue != layers.tileValues.end() && shownTile(tileGid(tileValue->second)) == tile) {
          grid.tilePlane[h][v] = tileValue->second;
        } else {
          grid.tilePlane[h][v] = tile.value_or(0);
        }

        std::optional<int> symbol;
        if (!tileOfGid(gidMap, layers.objectGids[k], kObjectsLayer, h, v, symbol)) return false;
        const auto codeValue = layers.objectValues.find({h, v});
        if (codeValue != layers.objectValues.end() &&
            shownTile(objectGid(codeValue->second)) == symbol) {
          grid.objectPlane[h][v] = codeValue->second;
        } else if (!symbol) {
          grid.objectPlane[h][v] = kNoObject;
        } else if (const std::optional<ObjectCode> code = codeForSymbol(*symbol)) {
          grid.objectPlane[h][v] = *code;
        } else {
          return fail("layer 'objects' cell (" + std::to_string(h) + ", " + std::to_string(v) +
                      ") shows tile " + std::to_string(*symbol) + ", which is no object symbol");
        }
      }
    }
    return true;
  }

  // The level file: the exported file itself while the map still holds its level, else the
  // level written plainly.
  bool writeLevel(const LevelGrid& grid, const std::optional<std::string>& source) {
    if (source) {
      const auto bytes = base64Bytes(*source);
      if (!bytes) return fail("map property 'source-file' is not base64");
      auto original = std::make_unique<LevelGrid>();
      readLevelBytes(*original, *bytes);
      if (sameLevel(grid, *original)) {
        result_.levelFile.assign(bytes->begin(), bytes->end());
        return true;
      }
      result_.notes.push_back(
          "the level differs from the exported file: written plainly, without "
          "that file's run records or extra bytes");
    }
    for (const bool objectPlane : {false, true}) {
      const Plane& plane = objectPlane ? grid.objectPlane : grid.tilePlane;
      for (int v = 1; v <= grid.mapV; ++v) {
        for (int h = 1; h <= grid.mapH; ++h) {
          if (plane[h][v] == kRunMarkerCell) {
            return fail(cellName(objectPlane, h, v) +
                        " holds 65278, the run marker, which a level file cannot hold");
          }
        }
      }
    }
    result_.levelFile = levelFileBytes(grid);
    return true;
  }

  // Each tileset's firstgid, for mapping gids to tiles.
  bool readTilesets(const Json& map, GidMap& gids) {
    const Json* tilesets = nullptr;
    if (!field(map, "map", "tilesets", Kind::Array, tilesets)) return false;
    if (tilesets == nullptr || tilesets->empty()) return true;
    gids.firstGids.clear();
    for (size_t i = 0; i < tilesets->size(); ++i) {
      const Json& tileset = (*tilesets)[i];
      const std::string where = "tileset " + std::to_string(i + 1);
      if (!tileset.is_object()) {
        return fail(where + " is " + typeWords(tileset) + ", not an object");
      }
      int64_t firstGid = 0;
      if (!number(tileset, where, "firstgid", firstGid)) return false;
      if (firstGid < 1 || firstGid > int64_t(~kFlipFlags)) {
        return fail(where + " has firstgid " + asGiven(tileset, "firstgid") + ", not a gid");
      }
      gids.firstGids.push_back(firstGid);
    }
    std::sort(gids.firstGids.begin(), gids.firstGids.end());
    return true;
  }

  bool findTileLayer(const Json& map, const char* name, const Json*& out, size_t& index) {
    if (!findLayer(map, "tilelayer", name, out, index)) return false;
    if (out == nullptr) return fail(std::string("no tile layer named '") + name + "'");
    return true;
  }

  // The layer's gids and kept values, or an error.
  bool readGids(const Json& map, const char* name, int width, int height,
                std::vector<uint32_t>& gids, CellValues& values) {
    const Json* layer = nullptr;
    size_t index = 0;
    if (!findTileLayer(map, name, layer, index)) return false;
    const std::string where = std::string("layer '") + name + "'";
    std::string encoding = "csv";
    if (!text(*layer, where, "encoding", encoding)) return false;
    if (encoding != "csv") {
      return fail(where +
                  " is not stored as CSV; choose the CSV tile layer format in Tiled's "
                  "map properties");
    }
    int64_t layerWidth = 0;
    int64_t layerHeight = 0;
    if (!number(*layer, where, "width", layerWidth) ||
        !number(*layer, where, "height", layerHeight)) {
      return false;
    }
    if (layerWidth != width || layerHeight != height) return fail(where + " is not the map's size");
    const Json* data = nullptr;
    if (!field(*layer, where, "data", Kind::Array, data)) return false;
    const size_t cells = size_t(width) * size_t(height);
    const auto parsed = layerData_.find(index);
    const size_t parsedCells = parsed != layerData_.end() ? parsed->second.entries
                               : data == nullptr          ? 0
                                                          : data->size();
    if (data == nullptr || parsedCells != cells) {
      return fail(where + " has no data array of " + std::to_string(cells) + " cells");
    }
    if (parsed != layerData_.end()) {
      if (!parsed->second.allTileIds) return fail(where + " holds a value that is not a tile id");
      gids = std::move(parsed->second.gids);
    } else {
      gids.clear();
      gids.reserve(cells);
      for (const Json& gid : *data) {
        if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFu) {
          return fail(where + " holds a value that is not a tile id");
        }
        gids.push_back(static_cast<uint32_t>(gid.get<uint64_t>()));
      }
    }
    std::optional<std::string> kept;
    if (!stringProperty(*layer, where, "values", kept)) return false;
    if (kept) {
      // At most one entry a cell: counted before any is stored.
      if (const size_t entries = countEntries(*kept); entries > cells) {
        return fail(where + ": property 'values' holds " + std::to_string(entries) +
                    " entries, more than the map's " + std::to_string(cells) +
                    (cells == 1 ? " cell" : " cells"));
      }
      if (const std::string wrong = parseValues(*kept, width, height, values); !wrong.empty()) {
        return fail(where + ": property 'values' " + wrong);
      }
    }
    return true;
  }

  // The tile a cell of a layer shows, or nothing for an empty cell (gid 0).
  bool tileOfGid(const GidMap& map, uint32_t gid, const char* layer, int h, int v,
                 std::optional<int>& tile) {
    tile.reset();
    if (gid == 0) return true;
    const auto cellName = [&] {
      return std::string("layer '") + layer + "' cell (" + std::to_string(h) + ", " +
             std::to_string(v) + ")";
    };
    const int64_t number = map.tileOf(gid);
    if (!(gid & kFlipFlags) && number >= 0 && number <= kLastSheetTile) {
      tile = static_cast<int>(number);
      return true;
    }
    const std::string cell = cellName();
    if (gid & kFlipFlags) {
      return fail(cell + " is flipped or rotated, which the game cannot show");
    }
    return fail(cell + " holds gid " + std::to_string(gid) + ", not a tile of the sheet");
  }

  // The exits of the doors layers over the doors of the planes read so far: a designer relinks a
  // door in Tiled by editing its object's two numbers. Every object layer named "doors" in any
  // case counts, in groups too, since Tiled lets a designer rename, group or copy the layer; two
  // that give one door different exits are refused, as either might be the edit meant. A map
  // without such a layer keeps its doors.
  bool readDoors(const Json& map, LevelGrid& grid) {
    std::vector<DoorsLayer> layers;
    if (!findDoorsLayers(map, std::nullopt, layers)) return false;
    nameDoorsLayers(layers);
    std::map<std::pair<int, int>, DoorLink> links;  // door cell -> the first link given it
    for (const DoorsLayer& layer : layers) {
      std::vector<DoorLink> given;
      if (!readDoorsLayer(layer, grid, given)) return false;
      for (DoorLink& link : given) {
        const auto [at, added] = links.emplace(std::pair{link.h, link.v}, link);
        if (!added && (at->second.exitH != link.exitH || at->second.exitV != link.exitV)) {
          return fail(disagreement(at->second, link));
        }
      }
    }
    for (const auto& [cell, link] : links) {
      if (const auto code =
              doorCodeForExit(static_cast<int>(link.exitH), static_cast<int>(link.exitV))) {
        grid.objectPlane[cell.first][cell.second] = *code;
      }
    }
    return true;
  }

 private:
  // An object layer holding door objects, with the words that name it in messages.
  struct DoorsLayer {
    const Json* layer = nullptr;
    std::string path;   // its name after its groups' names, as Tiled's layer list nests them
    std::string id;     // its "id" as the map gives it, or its place among its siblings
    std::string label;  // 'path', or 'path' (id N) when another doors layer has that path
    std::string where;  // "layer " + label
  };

  // The exit one door object gives its door.
  struct DoorLink {
    int h = 0;
    int v = 0;
    int64_t exitH = 0;
    int64_t exitV = 0;
    std::string object;  // the object's name in messages, its layer's included
    std::string layer;   // its layer's label
  };

  static bool namedDoors(std::string_view name) {
    constexpr std::string_view kDoors = kDoorsLayer;
    return std::equal(name.begin(), name.end(), kDoors.begin(), kDoors.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  }

  // The doors layers among owner's "layers" and those of its groups, in the order Tiled lists
  // them; false, with the reason, for a layer that is not one Tiled writes. The owner is the map,
  // or the group of that path (its name after its groups' names).
  bool findDoorsLayers(const Json& owner, const std::optional<std::string>& groupPath,
                       std::vector<DoorsLayer>& out) {
    const std::string group = groupPath ? "group '" + *groupPath + "'" : std::string();
    const Json* layers = nullptr;
    if (!field(owner, groupPath ? group : "map", "layers", Kind::Array, layers)) return false;
    if (layers == nullptr) return true;
    for (size_t i = 0; i < layers->size(); ++i) {
      const Json& layer = (*layers)[i];
      const std::string place = "layer " + std::to_string(i + 1);
      const std::string where = groupPath ? group + " " + place : place;
      if (!layer.is_object()) return fail(where + " is " + typeWords(layer) + ", not an object");
      std::string layerType;
      std::string layerName;
      if (!text(layer, where, "type", layerType) || !text(layer, where, "name", layerName)) {
        return false;
      }
      const std::string path = groupPath ? *groupPath + "/" + layerName : layerName;
      if (layerType == "group" && !findDoorsLayers(layer, path, out)) return false;
      if (layerType != "objectgroup" || !namedDoors(layerName)) continue;
      const auto id = layer.find("id");
      out.push_back({&layer,
                     path,
                     id != layer.end() && id->is_number_integer()
                         ? "id " + id->dump()
                         : place + (groupPath ? " of its group" : ""),
                     {},
                     {}});
    }
    return true;
  }

  // Each layer's label: its path alone, as the messages have always named layer 'doors', unless
  // another doors layer has the same path.
  static void nameDoorsLayers(std::vector<DoorsLayer>& layers) {
    for (DoorsLayer& layer : layers) {
      const bool shared = std::count_if(layers.begin(), layers.end(), [&](const DoorsLayer& o) {
                            return o.path == layer.path;
                          }) > 1;
      layer.label = "'" + layer.path + "'" + (shared ? " (" + layer.id + ")" : "");
      layer.where = "layer " + layer.label;
    }
  }

  static std::string disagreement(const DoorLink& first, const DoorLink& second) {
    const auto exit = [](const DoorLink& link) {
      return "(" + std::to_string(link.exitH) + ", " + std::to_string(link.exitV) + ")";
    };
    return "layers " + first.layer + " and " + second.layer + " disagree: " + first.object +
           " gives door cell (" + std::to_string(first.h) + ", " + std::to_string(first.v) +
           ") exit " + exit(first) + ", " + second.object + " exit " + exit(second) +
           "; delete one of the layers or make them agree";
  }

  // The links of one doors layer, each door object checked against the planes read so far.
  bool readDoorsLayer(const DoorsLayer& doors, const LevelGrid& grid,
                      std::vector<DoorLink>& links) {
    const std::string& where = doors.where;
    const Json* objects = nullptr;
    if (!field(*doors.layer, where, "objects", Kind::Array, objects)) return false;
    if (objects == nullptr) return true;
    std::map<std::pair<int, int>, std::string> taken;  // door cell -> the object on it
    for (size_t i = 0; i < objects->size(); ++i) {
      const Json& object = (*objects)[i];
      std::string name = where + " object " + std::to_string(i + 1);
      if (!object.is_object()) return fail(name + " is " + typeWords(object) + ", not an object");
      // Tiled shows a designer the object's id, so the messages name it by that where it can.
      if (const auto id = object.find("id"); id != object.end() && id->is_number_integer()) {
        name = where + " object id " + id->dump();
      }
      DoorLink link;
      link.object = name;
      link.layer = doors.label;
      if (!doorCell(object, name, grid, link)) return false;
      if (const auto [at, added] = taken.emplace(std::pair{link.h, link.v}, name); !added) {
        return fail(name + " lies on door cell (" + std::to_string(link.h) + ", " +
                    std::to_string(link.v) + "), which " + at->second + " links already");
      }
      if (!doorExit(object, name, grid, link)) return false;
      links.push_back(std::move(link));
    }
    return true;
  }

  // The door under the object's centre: a door object nudged off its cell's corner in Tiled
  // still names the door it covers.
  bool doorCell(const Json& object, const std::string& name, const LevelGrid& grid,
                DoorLink& link) {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    if (!position(object, name, "x", true, x) || !position(object, name, "y", true, y) ||
        !position(object, name, "width", false, width) ||
        !position(object, name, "height", false, height)) {
      return false;
    }
    const double h = std::floor((x + width / 2) / kTileSize) + 1;
    const double v = std::floor((y + height / 2) / kTileSize) + 1;
    if (h < 1 || h > grid.mapH || v < 1 || v > grid.mapV) {
      return fail(name + " at x " + object.at("x").dump() + ", y " + object.at("y").dump() +
                  " lies off the map");
    }
    link.h = static_cast<int>(h);
    link.v = static_cast<int>(v);
    if (objectKindOf(grid.objectPlane[link.h][link.v]) != ObjectKind::Door) {
      return fail(name + " lies on cell (" + std::to_string(link.h) + ", " +
                  std::to_string(link.v) +
                  "), which holds no door in layer 'objects': paint the door there (tile 878) "
                  "or delete the object");
    }
    return true;
  }

  // The exit the object gives its door: the one the door holds already stands as it is (a
  // file's door may lead outside, and the map gives it back byte for byte); a new one must be a
  // cell of the level that a door's code can hold.
  bool doorExit(const Json& object, const std::string& name, const LevelGrid& grid,
                DoorLink& link) {
    if (!exitProperty(object, name, kExitH, link.exitH) ||
        !exitProperty(object, name, kExitV, link.exitV)) {
      return false;
    }
    const DoorExit held = doorExitOf(grid.objectPlane[link.h][link.v]);
    if (link.exitH == held.h && link.exitV == held.v) return true;
    const int lastH = std::min(grid.mapH, kLastDoorExitH);
    const int lastV = std::min(grid.mapV, kLastDoorExitV);
    const int64_t exitH = link.exitH;
    const int64_t exitV = link.exitV;
    if (exitH >= 1 && exitH <= lastH && exitV >= 1 && exitV <= lastV) return true;
    std::string reason =
        ", outside the " + std::to_string(grid.mapH) + " x " + std::to_string(grid.mapV) + " level";
    if (exitH >= 1 && exitH <= grid.mapH && exitV >= 1 && exitV <= grid.mapV) {
      reason = ": a door's code holds an exit of at most (" + std::to_string(lastH) + ", " +
               std::to_string(lastV) + ")";
    }
    return fail(name + " (door cell (" + std::to_string(link.h) + ", " + std::to_string(link.v) +
                ")) gives exit (" + std::to_string(exitH) + ", " + std::to_string(exitV) + ")" +
                reason + "; " + kExitH + " and " + kExitV +
                " count from 1, as the level file does");
  }

  // exitH or exitV of a door object: a whole number, whatever type the property says.
  bool exitProperty(const Json& object, const std::string& name, const char* key, int64_t& out) {
    const Json* properties = nullptr;
    if (!field(object, name, "properties", Kind::Array, properties)) return false;
    if (properties != nullptr) {
      for (size_t i = 0; i < properties->size(); ++i) {
        const Json& p = (*properties)[i];
        const std::string at = name + " property " + std::to_string(i + 1);
        if (!p.is_object()) return fail(at + " is " + typeWords(p) + ", not an object");
        std::string propertyName;
        if (!text(p, at, "name", propertyName)) return false;
        if (propertyName != key) continue;
        const auto value = p.find("value");
        if (value == p.end() || !value->is_number_integer()) {
          return fail(name + " property '" + key + "' is " +
                      (value == p.end() ? std::string("empty") : typeWords(*value)) +
                      ", not a whole number");
        }
        out = wholeNumber(*value);
        return true;
      }
    }
    return fail(name + " has no property '" + key + "' (the door's exit, counted from 1)");
  }

  TiledImport& result_;
  LayerData& layerData_;
};

// The level file for a parsed map; fills result.error when there is none.
void importMap(const Json& map, LayerData& layerData, TiledImport& result) {
  Importer importer(result, layerData);
  int width = 0;
  int height = 0;
  GidMap gidMap;
  MapProperties properties;
  MapLayers layers;
  if (!importer.readMapSize(map, width, height) || !importer.readTilesets(map, gidMap) ||
      !importer.readProperties(map, properties) ||
      !importer.readLayers(map, width, height, layers)) {
    return;
  }
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = width;
  grid->mapV = height;
  if (!importer.takeHeader(properties.header, *grid) ||
      !importer.fillPlanes(gidMap, layers, *grid) || !importer.readDoors(map, *grid)) {
    return;
  }
  importer.writeLevel(*grid, properties.source);
}

// The parser's message without the exception's name in front ("[json.exception.parse_error.101]
// parse error at line 1, column 2: ..."), which tells the user nothing.
std::string withoutExceptionName(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    const size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

}  // namespace

TiledImport levelFromTiledJson(std::string_view text) {
  TiledImport result;
  if (const std::string refusal = shapeRefusal(text); !refusal.empty()) {
    result.error = "not a map this tool reads: " + refusal;
    return result;
  }
  try {
    Json map;
    LayerData layerData;
    try {
      parseMap(text, map, layerData);
    } catch (const Json::parse_error& e) {
      result.error = "not JSON: " + withoutExceptionName(e.what());
      return result;
    }
    importMap(map, layerData, result);
  } catch (const Json::exception& e) {
    // Every field is checked before it is read, so this is a slip of ours; it is still the
    // map's fault and not a crash.
    result = TiledImport{};
    result.error = "not a Tiled map this tool reads: " + withoutExceptionName(e.what());
  }
  if (!result.error.empty()) result.levelFile.clear();
  return result;
}

}  // namespace brimstack
