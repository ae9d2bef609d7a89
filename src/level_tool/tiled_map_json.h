// What export and import of Tiled maps share: the layers' and properties' names, the gids that
// show tiles and object symbols, the texts of the map's properties; and for a map that comes
// from anywhere, the shape check before it is parsed, the streaming builder of its parsed value
// and the type-checked reading of its fields.
#ifndef BRIMSTACK_LEVEL_TOOL_TILED_MAP_JSON_H
#define BRIMSTACK_LEVEL_TOOL_TILED_MAP_JSON_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack::tiled {

using Json = nlohmann::ordered_json;
using CellValues = std::map<std::pair<int, int>, int32_t>;  // (H, V) -> value

constexpr int kFirstGid = 1;
constexpr uint32_t kFlipFlags = 0xF0000000u;

constexpr const char* kTilesLayer = "tiles";
constexpr const char* kObjectsLayer = "objects";
constexpr const char* kDoorsLayer = "doors";
constexpr const char* kExitH = "exitH";
constexpr const char* kExitV = "exitV";

// ----- gids ---------------------------------------------------------------------------------
// Each layer cell holds what Tiled can show: a tile of the sheet (gid = tile + 1) or an object's
// symbol tile. A value the gid cannot tell (a tile number beyond the sheet, a door's exit, a code
// without a symbol) goes into the layer's "values" property as H,V=value, and is taken back only
// while the cell still shows what export put there, so that a cell painted over in Tiled takes
// the painted tile.

// The tile Tiled shows for a tile number: the editor's own, tile 0 beyond the sheet.
int tileGid(int32_t tile);
// The symbol tile's gid for an object code; 0, an empty cell, for a code without a symbol.
int objectGid(ObjectCode code);
// The code a cell painted with this tile in Tiled stands for: what painting it in the editor
// places, and also the codes whose symbols no selector offers (8 and 13).
std::optional<ObjectCode> codeForSymbol(int tile);

// The tile a gid shows: the tileset holding a gid is the one with the largest firstgid at or
// below it, and its tile 0 is that firstgid.
struct GidMap {
  std::vector<int64_t> firstGids = {kFirstGid};  // ascending

  // The tile number, or -1 for a gid below every tileset.
  int64_t tileOf(uint32_t gid) const {
    const auto above = std::upper_bound(firstGids.begin(), firstGids.end(), int64_t(gid));
    if (above == firstGids.begin()) return -1;
    return int64_t(gid) - *(above - 1);
  }
};

// ----- the texts of the map's properties ----------------------------------------------------

std::string hexText(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> bytesFromHex(std::string_view text);
std::string base64Text(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> base64Bytes(std::string_view text);
std::string colourText(const Rgb& c);
std::string valuesText(const CellValues& values);

// A piece of the map's text for a message, cut short when it is long.
std::string shortened(std::string_view text);
std::string inQuotes(std::string_view text);

// The entries of a 'values' text, counted without storing any: a list of a million entries
// costs its bytes only, and is refused before it is read.
size_t countEntries(std::string_view text);
// The kept values of a width x height map's layer: each entry H,V=value names a cell of the map
// (H from 1 to width, V from 1 to height, as export writes them) once, with a value of 0..65535.
// Empty when they are, else what is wrong, naming the entry.
std::string parseValues(std::string_view text, int width, int height, CellValues& values);

// ----- reading a map ------------------------------------------------------------------------
// A map comes from anywhere, so every field is checked for its JSON type before it is read:
// nlohmann's accessors throw on a wrong type, and a wrongly typed field deserves a message that
// names it.

// Refuses, before parsing, a text nested too deep or holding more values than any level's map,
// counting brackets and commas outside strings, or a number no double holds, named with its line
// and the field it is in. Empty when the text may be parsed.
std::string shapeRefusal(std::string_view text);

// A layer's "data" array as the parse kept it, without a JSON value for each cell.
struct DataCells {
  size_t entries = 0;      // of whatever kind
  bool allTileIds = true;  // every entry a whole number of 0..2^32-1
  std::vector<uint32_t> gids;
};
// By the place of the layer in the map's "layers" array.
using LayerData = std::map<size_t, DataCells>;

// Parses the text into map as nlohmann's own parser does, except the "data" arrays of the map's
// layers (map -> "layers" -> a layer -> "data"): those come out as empty arrays, their cells kept
// in cells. Throws Json::parse_error for a text that is no JSON.
void parseMap(std::string_view text, Json& map, LayerData& cells);

enum class Kind { String, Boolean, WholeNumber, Array, Object };

// What a value is, for messages: "a string", "the number 2.5", "null"...
std::string typeWords(const Json& value);
// A whole number's value, with those beyond int64_t taken as its largest.
int64_t wholeNumber(const Json& value);

// The fields of a parsed map read with their types checked: each reader gives false, with the
// message naming the field in error, when the map holds something else there.
class MapFields {
 public:
  explicit MapFields(std::string& error) : error_(error) {}

  bool fail(const std::string& message);

  // Points at owner[name] when it is present and of that kind, at nothing when it is absent;
  // false when it is of another kind.
  bool field(const Json& owner, const std::string& where, const char* name, Kind kind,
             const Json*& out);
  // A string field; out keeps what it held when the field is absent.
  bool text(const Json& owner, const std::string& where, const char* name, std::string& out);
  bool flag(const Json& owner, const std::string& where, const char* name, bool& out);
  // A whole-number field that must be present.
  bool number(const Json& owner, const std::string& where, const char* name, int64_t& out);
  // A number field's text as the map gives it, for messages: number() takes those beyond 64
  // bits as the largest, which is not what the user wrote.
  static std::string asGiven(const Json& owner, const char* name);
  // The string value of the custom property of that name, if there is one.
  bool stringProperty(const Json& owner, const std::string& where, const char* name,
                      std::optional<std::string>& out);
  // The first layer of this type and name and its place in "layers", or nothing (out null);
  // false, with the reason, when a layer before it is not one Tiled writes.
  bool findLayer(const Json& map, const char* type, const char* name, const Json*& out,
                 size_t& index);
  // A number of pixels, whole or not, as Tiled writes an object's place and size.
  bool position(const Json& object, const std::string& name, const char* key, bool required,
                double& out);

 private:
  std::string& error_;
};

}  // namespace brimstack::tiled

#endif
