// Tiled JSON export and import of a level: layer cells Tiled can show and edit, and properties
// for the rest.
#include "tools/tiled_json.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "drawing/map_view.h"
#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "level/level_file.h"
#include "tools/level_check.h"

namespace brimstack {

namespace {

using Json = nlohmann::ordered_json;
using CellValues = std::map<std::pair<int, int>, int32_t>;  // (H, V) -> value

// Turns a LevelGrid into the text of a Tiled map and such a text back into level file bytes.
// Export walks the cells row by row, gives each a gid, and sets aside in a 'values' property what
// the gid cannot tell; it also stores the header and, where a plain write would differ, the whole
// file. Import checks the map and both layers, rebuilds a grid, then returns the stored file if
// the level is unchanged or a plain write otherwise. Both directions share tileGid, objectGid and
// codeForSymbol, because import recognises an untouched cell by recomputing its gid. Import stops
// at its first error.
constexpr int kFirstGid = 1;
constexpr int kSheetImageHeight = kSheetTileRows * kTileSize;
// Tiled keeps flips and rotation in the top four bits of a gid, so a plain tile id has them clear.
constexpr uint32_t kFlipFlags = 0xF0000000u;
// A cell whose two bytes both equal the run marker: 254 * 256 + 254 = 65278.
constexpr int32_t kMarkerValue = kRunMarker * 256 + kRunMarker;

constexpr const char* kTilesLayer = "tiles";
constexpr const char* kObjectsLayer = "objects";

constexpr const char* kTilesAbout =
    "Tile numbers of the level, tile n as gid n + 1. A number beyond the sheet (above 896) shows "
    "tile 0, as in the editor, and is kept in 'values' as H,V=number while the cell shows tile 0.";
constexpr const char* kObjectsAbout =
    "Object codes, each shown by its symbol tile as in the editor's map view. Paint with the "
    "symbol tiles (858..889, 157, 386); tile 878 places a door leading to (1, 1), tile 877 or an "
    "empty cell clears the object. A code the symbol does not tell (a door's exit, a code without "
    "a symbol) is kept in 'values' as H,V=code while the cell keeps the symbol export gave it.";
constexpr const char* kMapAbout =
    "A Brimstack level. 'header' holds the level file's header bytes in hex; 'source-file', when "
    "present, the whole file in base64, written back as it was while the layers still hold the "
    "same level. Import with: brimstack-level import MAP.tmj -o LEVEL0name.RVL";

// ----- gids ---------------------------------------------------------------------------------
// Each layer cell holds what Tiled can show: a tile of the sheet (gid = tile + 1) or an object's
// symbol tile. A value the gid cannot tell (a tile number beyond the sheet, a door's exit, a code
// without a symbol) goes into the layer's "values" property as H,V=value, and is taken back only
// while the cell still shows what export put there, so that a cell painted over in Tiled takes
// the painted tile.

// The tile Tiled shows for a tile number: the editor's own, tile 0 beyond the sheet.
int tileGid(int32_t tile) {
  // Tile 0 becomes gid 1 because Tiled reserves gid 0 for an empty cell. Negative numbers and
  // those beyond the sheet share gid 1 with tile 0, so the caller has to record them separately.
  return tile >= 0 && tile <= kLastSheetTile ? tile + kFirstGid : kFirstGid;
}

// The codes whose symbol tile names them (the eraser and the door tile aside).
constexpr std::array<ObjectCode, 26> kSymbolCodes = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  11,    12,    13,    14,    15,    16,   17,
    18, 19, 255, 32768, 32769, 32770, 32771, 32772, 32773, 32774};

int objectGid(ObjectCode code) {
  // A code with a symbol of its own takes it before the door test. Gid 0 covers both no object and
  // a code without any symbol, which export tells apart through 'values'.
  const int overlay = overlayTileFor(code);
  if (overlay >= 0) return overlay + kFirstGid;
  if (isDoorCode(code)) return layout::doorOverlayTile + kFirstGid;
  return 0;
}

// The code painting a cell with this symbol tile gives, as in the editor.
std::optional<ObjectCode> codeForSymbol(int tile) {
  // The eraser and door tiles stand for an action rather than one listed code, so they are matched
  // before the search.
  if (tile == layout::eraserTile) return kNoObject;
  if (tile == layout::doorOverlayTile) return kNewDoorCode;
  for (const ObjectCode code : kSymbolCodes) {
    if (overlayTileFor(code) == tile) return code;
  }
  // No value means the tile is not a symbol at all, which import reports as an error; kNoObject
  // means the cell is cleared.
  return std::nullopt;
}

// ----- text encodings -----------------------------------------------------------------------

std::string hexText(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Accepts both letter cases and skips spaces, even between the two digits of a byte. Empty text
// gives an empty list, not a failure.
std::optional<std::vector<uint8_t>> hexBytes(std::string_view text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  // Holds the first digit of a pair, or -1 when none is waiting. A digit still waiting at the end
  // means an odd count, and the text is refused.
  int high = -1;
  for (const char c : text) {
    if (c == ' ') continue;
    const int d = digit(c);
    if (d < 0) return std::nullopt;
    if (high < 0) {
      high = d;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + d));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Text(std::span<const uint8_t> bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold only one or two bytes; the bits it lacks stay zero.
    const size_t left = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (left > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) {
      // A group of n bytes needs n + 1 characters and is padded to four. The single byte 0x4D
      // gives 19 and 16, written as TQ==.
      text += k <= left ? kBase64[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return text;
}

std::optional<std::vector<uint8_t>> base64Bytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int bits = 0;
  size_t padding = 0;
  for (const char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    const char* at = std::find(kBase64, kBase64 + 64, c);
    // Refuses anything outside the alphabet, line breaks included, and any character that follows
    // padding. The search stops at 64 so that the terminating zero never matches.
    if (at == kBase64 + 64 || padding > 0) return std::nullopt;
    group = (group << 6) | uint32_t(at - kBase64);
    bits += 6;
    // Each character adds 6 bits and a byte leaves as soon as 8 are there. TQ== carries 12 bits:
    // one byte comes out and the last 4 are dropped.
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>((group >> bits) & 0xFF));
    }
  }
  if (padding > 2) return std::nullopt;
  return bytes;
}

std::string colourText(const Rgb& c) {
  // Room for the hash, six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

std::string valuesText(const CellValues& values) {
  std::ostringstream text;
  // The map is ordered by H and then V, so the same level always gives the same text, such as
  // 3,7=1200 4,1=900.
  for (const auto& [cell, value] : values) {
    if (text.tellp() > 0) text << ' ';
    text << cell.first << ',' << cell.second << '=' << value;
  }
  return text.str();
}

std::optional<CellValues> parseValues(const std::string& text) {
  CellValues values;
  std::istringstream in(text);
  std::string entry;
  while (in >> entry) {
    int h = 0;
    int v = 0;
    long value = 0;
    char comma = 0;
    char equals = 0;
    std::istringstream fields(entry);
    // The peek makes sure the whole entry was used, so 3,7=12x is refused. Any bad entry rejects
    // the entire list.
    if (!(fields >> h >> comma >> v >> equals >> value) || comma != ',' || equals != '=' ||
        fields.peek() != EOF || value < 0 || value > 0xFFFF) {
      return std::nullopt;
    }
    // A repeated cell keeps its last value. Positions are not checked against the map here; import
    // looks up only cells of the map, so others have no effect.
    values[{h, v}] = static_cast<int32_t>(value);
  }
  return values;
}

// ----- export -------------------------------------------------------------------------------

Json property(const char* name, const std::string& value) {
  return Json{{"name", name}, {"type", "string"}, {"value", value}};
}

// A layer with its data left as a placeholder; the rows are laid out by hand afterwards, one map
// row to a line, so the file reads well and diffs well.
Json tileLayer(int id, const char* name, const LevelGrid& grid, const char* about,
               const CellValues& values) {
  Json properties = Json::array({property("about", about)});
  if (!values.empty()) properties.push_back(property("values", valuesText(values)));
  // The placeholder must match the strings that tiledMapJson builds from the same layer name, or
  // the data stays a string.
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

std::string dataText(const std::vector<int>& gids, int width) {
  std::string text = "[";
  for (size_t i = 0; i < gids.size(); ++i) {
    // Starts a new line for each map row. A width of 0 comes with no gids, so the loop body and
    // its remainder by width are never reached.
    if (i % size_t(width) == 0) text += "\n        ";
    text += std::to_string(gids[i]);
    if (i + 1 < gids.size()) text += ',';
  }
  text += gids.empty() ? "]" : "\n      ]";
  return text;
}

void replacePlaceholder(std::string& text, const std::string& placeholder,
                        const std::string& with) {
  // The quotes are replaced along with the name, which turns a JSON string into a bare array.
  const std::string quoted = '"' + placeholder + '"';
  const size_t at = text.find(quoted);
  if (at != std::string::npos) text.replace(at, quoted.size(), with);
}

// ----- import -------------------------------------------------------------------------------

const Json* findTileLayer(const Json& map, const char* name) {
  const auto layers = map.find("layers");
  if (layers == map.end() || !layers->is_array()) return nullptr;
  for (const Json& layer : *layers) {
    if (layer.is_object() && layer.value("type", "") == "tilelayer" &&
        layer.value("name", "") == name) {
      return &layer;
    }
  }
  return nullptr;
}

// A property whose value is not a string counts as missing, so callers treat it as if it were
// absent.
std::optional<std::string> stringProperty(const Json& owner, const char* name) {
  const auto properties = owner.find("properties");
  if (properties == owner.end() || !properties->is_array()) return std::nullopt;
  for (const Json& p : *properties) {
    if (p.is_object() && p.value("name", "") == name && p.contains("value") &&
        p["value"].is_string()) {
      return p["value"].get<std::string>();
    }
  }
  return std::nullopt;
}

std::optional<int> intField(const Json& owner, const char* name) {
  const auto it = owner.find(name);
  // Only JSON integers pass; 16.0 is refused along with text. The value is read as long long so
  // the range test happens before it is narrowed to int.
  if (it == owner.end() || !it->is_number_integer()) return std::nullopt;
  const auto value = it->get<long long>();
  if (value < 0 || value > 1 << 20) return std::nullopt;
  return static_cast<int>(value);
}

// Collects the checks that can fail with a message. It keeps a reference to the caller's result,
// which must outlive it, and writes only the error there.
class Importer {
 public:
  explicit Importer(TiledImport& result) : result_(result) {}

  // Always returns false, so a check can record its message and leave in one statement.
  bool fail(const std::string& message) {
    result_.error = message;
    return false;
  }

  // The layer's gids, or an error.
  bool readGids(const Json& map, const char* name, int width, int height, std::vector<uint32_t>& gids,
                CellValues& values) {
    const Json* layer = findTileLayer(map, name);
    if (layer == nullptr) return fail(std::string("no tile layer named '") + name + "'");
    // A missing encoding is accepted, since Tiled's JSON stores CSV data as a plain array. Other
    // encodings put the cells in a string, which the array test below could only report less
    // clearly.
    if (layer->contains("encoding") && layer->value("encoding", "") != "csv") {
      return fail(std::string("layer '") + name +
                  "' is not stored as CSV; choose the CSV tile layer format in Tiled's map "
                  "properties");
    }
    // A missing or invalid size field compares unequal to any number, so it fails here too.
    if (intField(*layer, "width") != width || intField(*layer, "height") != height) {
      return fail(std::string("layer '") + name + "' is not the map's size");
    }
    const auto data = layer->find("data");
    // The exact length matters later: import steps through both gid lists with one running index
    // and no further bounds check.
    if (data == layer->end() || !data->is_array() ||
        data->size() != size_t(width) * size_t(height)) {
      return fail(std::string("layer '") + name + "' has no data array of " +
                  std::to_string(width * height) + " cells");
    }
    gids.clear();
    for (const Json& gid : *data) {
      // Negative and fractional numbers fail the first test. The second keeps the narrowing to 32
      // bits from changing the id.
      if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFu) {
        return fail(std::string("layer '") + name + "' holds a value that is not a tile id");
      }
      gids.push_back(static_cast<uint32_t>(gid.get<uint64_t>()));
    }
    // Without this property values stays as the caller passed it, which is empty.
    if (const auto text = stringProperty(*layer, "values")) {
      const auto parsed = parseValues(*text);
      if (!parsed) return fail(std::string("layer '") + name + "': property 'values' is not a list "
                               "of H,V=value with values 0..65535");
      values = *parsed;
    }
    return true;
  }

  // The tile number of a cell of the tiles layer, or of a symbol of the objects layer.
  bool tileOfGid(uint32_t gid, int firstGid, const char* layer, int h, int v, int& tile) {
    // Tested before the range check, because a flipped tile's gid is huge and would otherwise be
    // reported as a tile not on the sheet.
    if (gid & kFlipFlags) {
      return fail(std::string("layer '") + layer + "' cell (" + std::to_string(h) + ", " +
                  std::to_string(v) + ") is flipped or rotated, which the game cannot show");
    }
    // The first comparison has to come before the subtraction, which would wrap round for a
    // smaller unsigned gid. Callers handle gid 0, the empty cell, themselves.
    if (gid < uint32_t(firstGid) || gid - uint32_t(firstGid) > uint32_t(kLastSheetTile)) {
      return fail(std::string("layer '") + layer + "' cell (" + std::to_string(h) + ", " +
                  std::to_string(v) + ") holds gid " + std::to_string(gid) +
                  ", not a tile of the sheet");
    }
    tile = static_cast<int>(gid - uint32_t(firstGid));
    return true;
  }

 private:
  TiledImport& result_;
};

// The header for a map whose size differs from the header's (resized in Tiled, or made there):
// the size fields as a new level's, every other byte kept.
LevelHeader resizedHeader(const LevelHeader& old, int mapH, int mapV) {
  // Starting from a new header of the right size means that bytes a shorter old header lacks keep
  // their new-level values.
  LevelHeader header = buildHeader(mapH, mapV);
  for (size_t i = 0; i < std::min(old.size(), header.size()); ++i) {
    // Bytes 0-1, 4-7 and 18-19 stay as buildHeader wrote them. The note that import adds for the
    // user names the same bytes, so change both together.
    const bool sizeField = i < 2 || (i >= 4 && i < 8) || (i >= 18 && i < 20);
    if (!sizeField) header[i] = old[i];
  }
  return header;
}

bool sameLevel(const LevelGrid& a, const LevelGrid& b) {
  // Comparing the sizes first lets the loops use one set of bounds for both grids. Cells are
  // numbered from 1 in both directions.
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

}  // namespace

std::string tiledMapJson(const LevelGrid& grid, std::span<const uint8_t> levelFile,
                         const TiledTileset& tileset) {
  std::vector<int> tileGids;
  std::vector<int> objectGids;
  CellValues tileValues;
  CellValues objectValues;
  // Tiled stores layer data row by row, so V is the outer loop although the planes are indexed by
  // H first. Import walks in the same order.
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const int32_t tile = grid.tilePlane[h][v];
      tileGids.push_back(tileGid(tile));
      // Reads the gid back as import would and keeps the number if it does not survive. Tile 900
      // shows as gid 1, which reads back as 0, so 900 goes into the values.
      if (tileGid(tile) - kFirstGid != tile) tileValues[{h, v}] = tile;
      const ObjectCode code = grid.objectPlane[h][v];
      const int gid = objectGid(code);
      objectGids.push_back(gid);
      // Works out what import would make of the cell by itself. A door with any exit but the new
      // door's, or a code without a symbol, comes back different and is kept.
      const std::optional<ObjectCode> shown =
          gid == 0 ? std::optional<ObjectCode>(kNoObject) : codeForSymbol(gid - kFirstGid);
      if (shown != code) objectValues[{h, v}] = code;
    }
  }

  Json properties = Json::array({property("about", kMapAbout),
                                 property("header", hexText(grid.header))});
  const std::vector<uint8_t> plain = levelFileBytes(grid);
  // The form with four iterators compares lengths as well, so extra bytes at the end also count as
  // a difference. The file is embedded only when a plain write would not reproduce it.
  if (!std::equal(plain.begin(), plain.end(), levelFile.begin(), levelFile.end())) {
    properties.push_back(property("source-file", base64Text(levelFile)));
  }
  const Json map{
      {"backgroundcolor", colourText(tileset.colourZero)},
      {"compressionlevel", -1},
      {"height", grid.mapV},
      {"infinite", false},
      {"layers", Json::array({tileLayer(1, kTilesLayer, grid, kTilesAbout, tileValues),
                              tileLayer(2, kObjectsLayer, grid, kObjectsAbout, objectValues)})},
      {"nextlayerid", 3},
      {"nextobjectid", 1},
      {"orientation", "orthogonal"},
      {"properties", properties},
      {"renderorder", "right-down"},
      {"tiledversion", "1.10.2"},
      {"tileheight", kTileSize},
      {"tilesets", Json::array({Json{{"columns", kSheetColumns},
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
                                     {"transparentcolor", colourText(tileset.colourZero)}}})},
      {"tilewidth", kTileSize},
      {"type", "map"},
      {"version", "1.10"},
      {"width", grid.mapH}};
  std::string text = map.dump(2);
  // The data goes in after the dump because dump would put every gid on a line of its own.
  replacePlaceholder(text, std::string("@data-") + kTilesLayer + "@", dataText(tileGids, grid.mapH));
  replacePlaceholder(text, std::string("@data-") + kObjectsLayer + "@",
                     dataText(objectGids, grid.mapH));
  return text + "\n";
}

// On failure the result carries an error and no level bytes. Notes report changes to the level's
// data that did not stop the import.
TiledImport levelFromTiledJson(std::string_view text) {
  TiledImport result;
  Importer importer(result);
  Json map;
  try {
    map = Json::parse(text);
  } catch (const Json::exception& e) {
    importer.fail(std::string("not JSON: ") + e.what());
    return result;
  }
  // A map without a type is accepted; only a different type is refused.
  if (!map.is_object() || map.value("type", "map") != "map") {
    importer.fail("not a Tiled map");
    return result;
  }
  if (map.value("orientation", "orthogonal") != "orthogonal" || map.value("infinite", false)) {
    importer.fail("only a finite orthogonal map can be a level");
    return result;
  }
  const std::optional<int> width = intField(map, "width");
  const std::optional<int> height = intField(map, "height");
  if (!width || !height || *width > kMaxLevelSize || *height > kMaxLevelSize) {
    importer.fail("the map's width and height must be 0 to 256 cells");
    return result;
  }
  // Only the first tileset is consulted, and a missing or unusable firstgid falls back to the one
  // export writes.
  int firstGid = kFirstGid;
  if (const auto tilesets = map.find("tilesets");
      tilesets != map.end() && tilesets->is_array() && !tilesets->empty()) {
    firstGid = intField((*tilesets)[0], "firstgid").value_or(kFirstGid);
  }

  std::vector<uint32_t> tileGids;
  std::vector<uint32_t> objectGids;
  CellValues tileValues;
  CellValues objectValues;
  if (!importer.readGids(map, kTilesLayer, *width, *height, tileGids, tileValues) ||
      !importer.readGids(map, kObjectsLayer, *width, *height, objectGids, objectValues)) {
    return result;
  }

  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = *width;
  grid->mapV = *height;
  if (const auto headerText = stringProperty(map, "header")) {
    const auto bytes = hexBytes(*headerText);
    // Fewer bytes than a full header are allowed, more are not.
    if (!bytes || bytes->size() > kHeaderSize) {
      importer.fail("map property 'header' is not up to 36 bytes in hex");
      return result;
    }
    grid->header = *bytes;
  } else {
    grid->header = buildHeader(grid->mapH, grid->mapV);
    result.notes.push_back("no 'header' property: wrote a new level's header");
  }
  // The size the editor will read from the header must be the map's.
  LevelReader sizeBytes{grid->header};
  // The sizes are stored low byte first: a width of 256 is byte 4 = 0 and byte 5 = 1.
  if (sizeBytes.byte(4) + 256 * sizeBytes.byte(5) != grid->mapH ||
      sizeBytes.byte(6) + 256 * sizeBytes.byte(7) != grid->mapV) {
    grid->header = resizedHeader(grid->header, grid->mapH, grid->mapV);
    result.notes.push_back("the map's size differs from its header's: wrote the size fields of a "
                           "new level's header (bytes 0-1, 4-7, 18-19)");
  }

  // Runs through both gid lists in step with the cells and relies on readGids having checked their
  // lengths.
  size_t k = 0;
  for (int v = 1; v <= grid->mapV; ++v) {
    for (int h = 1; h <= grid->mapH; ++h, ++k) {
      // A kept value stands while the cell still shows what export gave it.
      const auto tileValue = tileValues.find({h, v});
      // With 900 kept for a cell, gid 1 restores 900. Painting tile 5 there makes the gid 6, so
      // the kept number is ignored and 5 is used.
      if (tileValue != tileValues.end() && uint32_t(tileGid(tileValue->second)) == tileGids[k]) {
        grid->tilePlane[h][v] = tileValue->second;
      } else if (tileGids[k] == 0) {
        grid->tilePlane[h][v] = 0;
      } else if (int tile = 0; importer.tileOfGid(tileGids[k], firstGid, kTilesLayer, h, v, tile)) {
        grid->tilePlane[h][v] = tile;
      } else {
        // tileOfGid has already set the error, so returning is enough.
        return result;
      }

      const auto codeValue = objectValues.find({h, v});
      // This must come before the empty-cell test: a code without a symbol is exported as gid 0
      // and would otherwise be cleared.
      if (codeValue != objectValues.end() &&
          uint32_t(objectGid(codeValue->second)) == objectGids[k]) {
        grid->objectPlane[h][v] = codeValue->second;
      } else if (objectGids[k] == 0) {
        grid->objectPlane[h][v] = kNoObject;
      } else if (int symbol = 0;
                 importer.tileOfGid(objectGids[k], firstGid, kObjectsLayer, h, v, symbol)) {
        const std::optional<ObjectCode> code = codeForSymbol(symbol);
        // The tile is on the sheet but is not an object symbol, so there is no code to store.
        if (!code) {
          importer.fail("layer 'objects' cell (" + std::to_string(h) + ", " + std::to_string(v) +
                        ") shows tile " + std::to_string(symbol) + ", which is no object symbol");
          return result;
        }
        grid->objectPlane[h][v] = *code;
      } else {
        return result;
      }
    }
  }

  if (const auto source = stringProperty(map, "source-file")) {
    const auto bytes = base64Bytes(*source);
    if (!bytes) {
      importer.fail("map property 'source-file' is not base64");
      return result;
    }
    auto original = std::make_unique<LevelGrid>();
    // The stored file is read into a second grid, so that the comparison covers header, tiles and
    // objects as the level reader sees them.
    readLevelBytes(*original, *bytes);
    if (sameLevel(*grid, *original)) {
      // Returning the stored bytes themselves keeps the run records and extra bytes that a grid
      // does not hold. This path skips the marker check below, since nothing is written anew.
      result.levelFile = *bytes;
      return result;
    }
    result.notes.push_back("the level differs from the exported file: written plainly, without "
                           "that file's run records or extra bytes");
  }
  // The check concerns only a plain write. A 'values' entry may be anything up to 65535, so the
  // marker value can arrive that way; the scan covers tiles first, then objects, and names the
  // first cell found.
  for (const bool objectPlane : {false, true}) {
    const Plane& plane = objectPlane ? grid->objectPlane : grid->tilePlane;
    for (int v = 1; v <= grid->mapV; ++v) {
      for (int h = 1; h <= grid->mapH; ++h) {
        if (plane[h][v] == kMarkerValue) {
          importer.fail(cellName(objectPlane, h, v) +
                        " holds 65278, the run marker, which a level file cannot hold");
          return result;
        }
      }
    }
  }
  result.levelFile = levelFileBytes(*grid);
  return result;
}

}  // namespace brimstack
