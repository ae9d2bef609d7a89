// Tiled JSON export and import of a level: layer cells Tiled can show and edit, and properties
// for the rest.
#include "level_tool/tiled_json.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "drawing/map_view.h"
#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/level_doors.h"
#include "level/level_file.h"
#include "level_tool/level_check.h"

namespace brimstack {

namespace {

using Json = nlohmann::ordered_json;
using CellValues = std::map<std::pair<int, int>, int32_t>;  // (H, V) -> value

constexpr int kFirstGid = 1;
constexpr int kSheetImageHeight = kTileSheetMinRows;
constexpr uint32_t kFlipFlags = 0xF0000000u;

constexpr const char* kTilesLayer = "tiles";
constexpr const char* kObjectsLayer = "objects";
constexpr const char* kDoorsLayer = "doors";
constexpr const char* kExitH = "exitH";
constexpr const char* kExitV = "exitV";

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
  return tile >= 0 && tile <= kLastSheetTile ? tile + kFirstGid : kFirstGid;
}

int objectGid(ObjectCode code) {
  const int overlay = symbolTileFor(code);
  if (overlay >= 0) return overlay + kFirstGid;
  if (objectKindOf(code) == ObjectKind::Door) return kDoorOverlayTile + kFirstGid;
  return 0;
}

// The code a cell painted with this tile in Tiled stands for: what painting it in the editor
// places, and also the codes whose symbols no selector offers (8 and 13).
std::optional<ObjectCode> codeForSymbol(int tile) {
  if (const auto placed = placementFor(tile)) return placed;
  for (const ObjectSymbol& symbol : kObjectSymbols) {
    if (symbol.tile == tile) return symbol.code;
  }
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

std::optional<std::vector<uint8_t>> bytesFromHex(std::string_view text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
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
    const size_t left = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (left > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) {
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
    if (at == kBase64 + 64 || padding > 0) return std::nullopt;
    group = (group << 6) | uint32_t(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>((group >> bits) & 0xFF));
    }
  }
  if (padding > 2) return std::nullopt;
  return bytes;
}

std::string colourText(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

std::string valuesText(const CellValues& values) {
  std::ostringstream text;
  for (const auto& [cell, value] : values) {
    if (text.tellp() > 0) text << ' ';
    text << cell.first << ',' << cell.second << '=' << value;
  }
  return text.str();
}

// A piece of the map's text for a message, cut short when it is long.
std::string shortened(std::string_view text) {
  constexpr size_t kMost = 40;
  return std::string(text.substr(0, kMost)) + (text.size() > kMost ? "..." : "");
}

std::string inQuotes(std::string_view text) { return "'" + shortened(text) + "'"; }

// The spaces that part the entries, as a stream reads them.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The entries of a 'values' text, counted without storing any: a list of a million entries
// costs its bytes only, and is refused before it is read.
size_t countEntries(std::string_view text) {
  size_t entries = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isSpace(text[i]) && (i == 0 || isSpace(text[i - 1]))) ++entries;
  }
  return entries;
}

// The kept values of a width x height map's layer: each entry H,V=value names a cell of the map
// (H from 1 to width, V from 1 to height, as export writes them) once, with a value of 0..65535.
// Empty when they are, else what is wrong, naming the entry.
std::string parseValues(std::string_view text, int width, int height, CellValues& values) {
  values.clear();
  size_t at = 0;
  while (at < text.size()) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    const std::string entry(text.substr(at, end - at));
    at = end;
    int h = 0;
    int v = 0;
    long value = 0;
    char comma = 0;
    char equals = 0;
    std::istringstream fields(entry);
    if (!(fields >> h >> comma >> v >> equals >> value) || comma != ',' || equals != '=' ||
        fields.peek() != EOF || value < 0 || value > 0xFFFF) {
      return "entry " + inQuotes(entry) + " is not H,V=value with a value of 0..65535";
    }
    const std::string cell = "(" + std::to_string(h) + ", " + std::to_string(v) + ")";
    if (h < 1 || h > width || v < 1 || v > height) {
      return "entry " + inQuotes(entry) + " names cell " + cell + ", off the " +
             std::to_string(width) + " x " + std::to_string(height) + " map";
    }
    if (!values.emplace(std::pair{h, v}, static_cast<int32_t>(value)).second) {
      return "entry " + inQuotes(entry) + " names cell " + cell + " a second time";
    }
  }
  return {};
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
  int objectId = 0;
  for (const LevelDoor& door : doorsOf(grid)) {
    const auto exitProperty = [](const char* name, int value) {
      return Json{{"name", name}, {"type", "int"}, {"value", value}};
    };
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
  const std::string quoted = '"' + placeholder + '"';
  const size_t at = text.find(quoted);
  if (at != std::string::npos) text.replace(at, quoted.size(), with);
}

// ----- import -------------------------------------------------------------------------------
// A map comes from anywhere, so every field is checked for its JSON type before it is read:
// nlohmann's accessors throw on a wrong type, and a wrongly typed field deserves a message that
// names it.

// Far deeper than any Tiled map (a group layer in a group layer...), and shallow enough that
// neither the parser nor the parsed value's destruction is troubled by it.
constexpr int kMaxNesting = 64;
// The most values a level's map holds: export of a 256 x 256 level whose every cell is a door
// writes 21 a cell (a cell of each tile layer, and a door object of 19: its ten fields and its
// two properties of three) and a handful for the rest; 32 a cell leaves room for what Tiled adds
// when it saves the map. A text holding more is no level's map, and its parsed form would cost
// far more memory than its bytes.
constexpr size_t kMaxValues = size_t{kMaxLevelSize} * size_t{kMaxLevelSize} * 32;

// True when a double holds the number (as the parser reads it, with strtod): one beyond the
// largest double (1e400, or 400 digits) would end the parse with the parser's own words.
bool fitsADouble(std::string_view number) {
  // Without an exponent, a number of up to 300 characters is below 1e300, well inside a double:
  // the cells of a map are all such numbers, and need no strtod each.
  if (number.size() <= 300 && number.find_first_of("eE") == std::string_view::npos) return true;
  const std::string text(number);
  return !std::isinf(std::strtod(text.c_str(), nullptr));
}

// Refuses, before parsing, a text nested deeper than kMaxNesting or holding more than kMaxValues
// values, counting brackets and commas outside strings, or a number no double holds, named with
// its line and the field it is in. Empty when the text may be parsed.
std::string shapeRefusal(std::string_view text) {
  // For each array and object open around the scan, the field its values are in: an array's is
  // the field holding it, an object's the key read last in it.
  std::vector<std::string_view> fields;
  size_t values = 1;
  bool inString = false;
  size_t line = 1;
  size_t stringStart = 0;
  std::string_view lastString;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
        lastString = text.substr(stringStart, i - stringStart);
      }
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i + 1;
      const auto inNumber = [](char d) {
        return (d >= '0' && d <= '9') || d == '+' || d == '-' || d == '.' || d == 'e' || d == 'E';
      };
      while (end < text.size() && inNumber(text[end])) ++end;
      const std::string_view number = text.substr(i, end - i);
      if (!fitsADouble(number)) {
        const std::string_view field = fields.empty() ? std::string_view() : fields.back();
        return "the number " + shortened(number) + " at line " + std::to_string(line) +
               (field.empty() ? std::string() : " (field " + inQuotes(field) + ")") +
               " is out of range";
      }
      i = end - 1;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i + 1;
        break;
      case ':':
        if (!fields.empty()) fields.back() = lastString;
        break;
      case '[':
      case '{':
        if (fields.size() == size_t(kMaxNesting)) {
          return "nested deeper than " + std::to_string(kMaxNesting) + " arrays and objects";
        }
        fields.push_back(fields.empty() ? std::string_view() : fields.back());
        ++values;
        break;
      case ']':
      case '}':
        if (!fields.empty()) fields.pop_back();
        break;
      case ',':
        ++values;
        break;
      default:
        break;
    }
    if (values > kMaxValues) {
      return "holds more than " + std::to_string(kMaxValues) +
             " values, far more than a level's map";
    }
  }
  return {};
}

enum class Kind { String, Boolean, WholeNumber, Array, Object };

bool isKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::String:
      return value.is_string();
    case Kind::Boolean:
      return value.is_boolean();
    case Kind::WholeNumber:
      return value.is_number_integer();
    case Kind::Array:
      return value.is_array();
    case Kind::Object:
      return value.is_object();
  }
  return false;
}

const char* kindWords(Kind kind) {
  switch (kind) {
    case Kind::String:
      return "a string";
    case Kind::Boolean:
      return "true or false";
    case Kind::WholeNumber:
      return "a whole number";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "";
}

std::string typeWords(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "the number " + value.dump();  // a fraction, or beyond 64 bits
  if (value.is_null()) return "null";
  return "no JSON value";
}

// A whole number's value, with those beyond int64_t taken as its largest.
int64_t wholeNumber(const Json& value) {
  if (value.is_number_unsigned()) {
    return static_cast<int64_t>(
        std::min<uint64_t>(value.get<uint64_t>(), uint64_t(std::numeric_limits<int64_t>::max())));
  }
  return value.get<int64_t>();
}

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

// A layer's "data" array as the parse kept it, without a JSON value for each cell.
struct DataCells {
  size_t entries = 0;      // of whatever kind
  bool allTileIds = true;  // every entry a whole number of 0..2^32-1
  std::vector<uint32_t> gids;
};
// By the place of the layer in the map's "layers" array.
using LayerData = std::map<size_t, DataCells>;

// Builds the parsed value as nlohmann's own parser does, except the "data" arrays of the map's
// layers (map -> "layers" -> a layer -> "data"): those come out as empty arrays, their cells
// kept in LayerData. Making and freeing a JSON value for each of 2 x 65,536 cells was most of
// an import's time. The rest of the map is small and read from the tree as before; a key given
// twice still leaves the last value, as the tree does.
class MapBuilder {
 public:
  MapBuilder(Json& root, LayerData& data) : tree_(root), data_(data) {}

  bool null() {
    return scalar(false, [&] { return tree_.null(); });
  }
  bool boolean(bool value) {
    return scalar(false, [&] { return tree_.boolean(value); });
  }
  bool number_integer(Json::number_integer_t value) {
    return scalar(false, [&] { return tree_.number_integer(value); });
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (inData() && skipped_ == 0 && value <= 0xFFFFFFFFu) {
      DataCells& cells = data_[frames_.back().layer];
      ++cells.entries;
      if (cells.allTileIds) cells.gids.push_back(static_cast<uint32_t>(value));
      return true;
    }
    return scalar(false, [&] { return tree_.number_unsigned(value); });
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return scalar(false, [&] { return tree_.number_float(value, text); });
  }
  bool string(Json::string_t& value) {
    return scalar(false, [&] { return tree_.string(value); });
  }
  bool binary(Json::binary_t& value) {
    return scalar(false, [&] { return tree_.binary(value); });
  }
  bool key(Json::string_t& name) {
    // A key of an object inside a data array belongs to a cell that is no tile id, skipped whole:
    // the tree never saw the object open, so it must not see its keys either.
    if (inData()) return true;
    Frame& frame = frames_.back();
    frame.keyLayers = frame.role == Role::Map && name == "layers";
    frame.keyData = frame.role == Role::Layer && name == "data";
    if (frame.keyLayers) data_.clear();
    if (frame.keyData) data_.erase(frame.layer);
    return tree_.key(name);
  }
  bool start_object(std::size_t elements) {
    if (scalar(true, [] { return true; }) && skipping()) return true;
    frames_.push_back(frameFor(true));
    return tree_.start_object(elements);
  }
  bool start_array(std::size_t elements) {
    if (scalar(true, [] { return true; }) && skipping()) return true;
    frames_.push_back(frameFor(false));
    if (frames_.back().role == Role::Data) data_[frames_.back().layer] = DataCells{};
    return tree_.start_array(elements);
  }
  bool end_object() {
    return end([&] { return tree_.end_object(); });
  }
  bool end_array() {
    return end([&] { return tree_.end_array(); });
  }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return tree_.parse_error(position, token, error);
  }

 private:
  enum class Role { Other, Map, Layers, Layer, Data };
  struct Frame {
    Role role = Role::Other;
    size_t entries = 0;  // values so far, in an array
    size_t layer = 0;    // a layer's place in "layers", for it and its data
    bool keyLayers = false;
    bool keyData = false;
  };

  bool inData() const { return !frames_.empty() && frames_.back().role == Role::Data; }
  bool skipping() const { return skipped_ > 0; }

  // A value begins: one more entry of the array it is in. In a data array it is a cell that is
  // no tile id (an array or object in there is skipped whole); elsewhere it goes to the tree.
  template <typename ToTree>
  bool scalar(bool container, ToTree toTree) {
    if (inData()) {
      if (skipped_ == 0) {
        DataCells& cells = data_[frames_.back().layer];
        ++cells.entries;
        cells.allTileIds = false;
        cells.gids.clear();
      }
      if (container) ++skipped_;
      return true;
    }
    if (!frames_.empty()) ++frames_.back().entries;
    return container || toTree();
  }

  Frame frameFor(bool object) const {
    Frame frame;
    if (frames_.empty()) {
      frame.role = object ? Role::Map : Role::Other;
      return frame;
    }
    const Frame& in = frames_.back();
    if (in.role == Role::Map && in.keyLayers && !object) frame.role = Role::Layers;
    if (in.role == Role::Layers && object) {
      frame.role = Role::Layer;
      frame.layer = in.entries - 1;
    }
    if (in.role == Role::Layer && in.keyData && !object) {
      frame.role = Role::Data;
      frame.layer = in.layer;
    }
    return frame;
  }

  template <typename ToTree>
  bool end(ToTree toTree) {
    if (skipped_ > 0) {
      --skipped_;
      return true;
    }
    frames_.pop_back();
    return toTree();
  }

  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  LayerData& data_;
  std::vector<Frame> frames_;
  size_t skipped_ = 0;  // arrays and objects open inside a data array
};

class Importer {
 public:
  Importer(TiledImport& result, LayerData& layerData) : result_(result), layerData_(layerData) {}

  bool fail(const std::string& message) {
    result_.error = message;
    return false;
  }

  // Points at owner[name] when it is present and of that kind, at nothing when it is absent;
  // false when it is of another kind.
  bool field(const Json& owner, const std::string& where, const char* name, Kind kind,
             const Json*& out) {
    out = nullptr;
    const auto it = owner.find(name);
    if (it == owner.end()) return true;
    if (!isKind(*it, kind)) {
      return fail(where + " field '" + name + "' is " + typeWords(*it) + ", not " +
                  kindWords(kind));
    }
    out = &*it;
    return true;
  }

  // A string field; out keeps what it held when the field is absent.
  bool text(const Json& owner, const std::string& where, const char* name, std::string& out) {
    const Json* found = nullptr;
    if (!field(owner, where, name, Kind::String, found)) return false;
    if (found != nullptr) out = found->get<std::string>();
    return true;
  }

  bool flag(const Json& owner, const std::string& where, const char* name, bool& out) {
    const Json* found = nullptr;
    if (!field(owner, where, name, Kind::Boolean, found)) return false;
    if (found != nullptr) out = found->get<bool>();
    return true;
  }

  // A whole-number field that must be present.
  bool number(const Json& owner, const std::string& where, const char* name, int64_t& out) {
    const Json* found = nullptr;
    if (!field(owner, where, name, Kind::WholeNumber, found)) return false;
    if (found == nullptr) return fail(where + " has no field '" + name + "'");
    out = wholeNumber(*found);
    return true;
  }

  // A number field's text as the map gives it, for messages: number() takes those beyond 64
  // bits as the largest, which is not what the user wrote.
  static std::string asGiven(const Json& owner, const char* name) {
    const auto it = owner.find(name);
    return it == owner.end() ? std::string() : it->dump();
  }

  // The string value of the custom property of that name, if there is one.
  bool stringProperty(const Json& owner, const std::string& where, const char* name,
                      std::optional<std::string>& out) {
    out.reset();
    const Json* properties = nullptr;
    if (!field(owner, where, "properties", Kind::Array, properties)) return false;
    if (properties == nullptr) return true;
    for (size_t i = 0; i < properties->size(); ++i) {
      const Json& p = (*properties)[i];
      const std::string at = where + " property " + std::to_string(i + 1);
      if (!p.is_object()) return fail(at + " is " + typeWords(p) + ", not an object");
      std::string pname;
      if (!text(p, at, "name", pname)) return false;
      if (pname != name) continue;
      const Json* value = nullptr;
      if (!field(p, where + " property '" + name + "'", "value", Kind::String, value)) {
        return false;
      }
      if (value != nullptr) out = value->get<std::string>();
      return true;
    }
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

  // The first layer of this type and name and its place in "layers", or nothing (out null);
  // false, with the reason, when a layer before it is not one Tiled writes.
  bool findLayer(const Json& map, const char* type, const char* name, const Json*& out,
                 size_t& index) {
    out = nullptr;
    const Json* layers = nullptr;
    if (!field(map, "map", "layers", Kind::Array, layers)) return false;
    if (layers == nullptr) return true;
    for (size_t i = 0; i < layers->size(); ++i) {
      const Json& layer = (*layers)[i];
      const std::string where = "layer " + std::to_string(i + 1);
      if (!layer.is_object()) return fail(where + " is " + typeWords(layer) + ", not an object");
      std::string layerType;
      std::string layerName;
      if (!text(layer, where, "type", layerType) || !text(layer, where, "name", layerName)) {
        return false;
      }
      if (layerType == type && layerName == name) {
        out = &layer;
        index = i;
        return true;
      }
    }
    return true;
  }

  // A number of pixels, whole or not, as Tiled writes an object's place and size.
  bool position(const Json& object, const std::string& name, const char* key, bool required,
                double& out) {
    const auto it = object.find(key);
    if (it == object.end()) return required ? fail(name + " has no field '" + key + "'") : true;
    if (!it->is_number()) {
      return fail(name + " field '" + key + "' is " + typeWords(*it) + ", not a number");
    }
    out = it->get<double>();
    return true;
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

}  // namespace

std::string tiledMapJson(const LevelGrid& grid, std::span<const uint8_t> levelFile,
                         const TiledTileset& tileset) {
  std::vector<int> tileGids;
  std::vector<int> objectGids;
  CellValues tileValues;
  CellValues objectValues;
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const int32_t tile = grid.tilePlane[h][v];
      tileGids.push_back(tileGid(tile));
      if (tileGid(tile) - kFirstGid != tile) tileValues[{h, v}] = tile;
      const ObjectCode code = grid.objectPlane[h][v];
      const int gid = objectGid(code);
      objectGids.push_back(gid);
      const std::optional<ObjectCode> shown =
          gid == 0 ? std::optional<ObjectCode>(kNoObject) : codeForSymbol(gid - kFirstGid);
      if (shown != code) objectValues[{h, v}] = code;
    }
  }

  Json properties =
      Json::array({property("about", kMapAbout), property("header", hexText(grid.header))});
  const std::vector<uint8_t> plain = levelFileBytes(grid);
  if (!std::equal(plain.begin(), plain.end(), levelFile.begin(), levelFile.end())) {
    properties.push_back(property("source-file", base64Text(levelFile)));
  }
  const Json map{
      {"backgroundcolor", colourText(tileset.colourZero)},
      {"compressionlevel", -1},
      {"height", grid.mapV},
      {"infinite", false},
      {"layers", Json::array({tileLayer(1, kTilesLayer, grid, kTilesAbout, tileValues),
                              tileLayer(2, kObjectsLayer, grid, kObjectsAbout, objectValues),
                              doorsLayer(3, grid)})},
      {"nextlayerid", 4},
      {"nextobjectid", doorsOf(grid).size() + 1},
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
  // A sheet path that is not UTF-8 is written with replacement characters rather than refused.
  std::string text = map.dump(2, ' ', false, Json::error_handler_t::replace);
  replacePlaceholder(text, std::string("@data-") + kTilesLayer + "@",
                     dataText(tileGids, grid.mapH));
  replacePlaceholder(text, std::string("@data-") + kObjectsLayer + "@",
                     dataText(objectGids, grid.mapH));
  return text + "\n";
}

namespace {

// The level file for a parsed map; fills result.error when there is none.
void importMap(const Json& map, LayerData& layerData, TiledImport& result) {
  Importer importer(result, layerData);
  if (!map.is_object()) {
    importer.fail("not a Tiled map (the file holds " + typeWords(map) + ")");
    return;
  }
  std::string type = "map";
  if (!importer.text(map, "map", "type", type)) return;
  if (type != "map") {
    importer.fail("not a Tiled map (its type is '" + type + "')");
    return;
  }
  std::string orientation = "orthogonal";
  bool infinite = false;
  if (!importer.text(map, "map", "orientation", orientation) ||
      !importer.flag(map, "map", "infinite", infinite)) {
    return;
  }
  if (orientation != "orthogonal" || infinite) {
    importer.fail("only a finite orthogonal map can be a level");
    return;
  }
  int64_t mapWidth = 0;
  int64_t mapHeight = 0;
  if (!importer.number(map, "map", "width", mapWidth) ||
      !importer.number(map, "map", "height", mapHeight)) {
    return;
  }
  if (mapWidth < 0 || mapHeight < 0 || mapWidth > kMaxLevelSize || mapHeight > kMaxLevelSize) {
    importer.fail("the map is " + Importer::asGiven(map, "width") + " x " +
                  Importer::asGiven(map, "height") + " cells; a level is 0 to " +
                  std::to_string(kMaxLevelSize) + " cells each way, at most " +
                  std::to_string(kMaxLevelSize) + " x " + std::to_string(kMaxLevelSize));
    return;
  }
  const int width = static_cast<int>(mapWidth);
  const int height = static_cast<int>(mapHeight);
  GidMap gidMap;
  std::optional<std::string> headerText;
  std::optional<std::string> source;
  if (!importer.readTilesets(map, gidMap) ||
      !importer.stringProperty(map, "map", "header", headerText) ||
      !importer.stringProperty(map, "map", "source-file", source)) {
    return;
  }

  std::vector<uint32_t> tileGids;
  std::vector<uint32_t> objectGids;
  CellValues tileValues;
  CellValues objectValues;
  if (!importer.readGids(map, kTilesLayer, width, height, tileGids, tileValues) ||
      !importer.readGids(map, kObjectsLayer, width, height, objectGids, objectValues)) {
    return;
  }

  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = width;
  grid->mapV = height;
  if (headerText) {
    const auto bytes = bytesFromHex(*headerText);
    if (!bytes || bytes->size() > kHeaderSize) {
      importer.fail("map property 'header' is not up to 36 bytes in hex");
      return;
    }
    grid->header = *bytes;
  } else {
    grid->header = buildHeader(grid->mapH, grid->mapV);
    result.notes.push_back("no 'header' property: wrote a new level's header");
  }
  // The size the editor will read from the header must be the map's.
  LevelReader sizeBytes{grid->header};
  if ((sizeBytes.byte(4) | sizeBytes.byte(5) << 8) != grid->mapH ||
      (sizeBytes.byte(6) | sizeBytes.byte(7) << 8) != grid->mapV) {
    grid->header = resizedHeader(grid->header, grid->mapH, grid->mapV);
    result.notes.push_back(
        "the map's size differs from its header's: wrote the size fields of a "
        "new level's header (bytes 0-1, 4-7, 18-19)");
  }

  size_t k = 0;
  for (int v = 1; v <= grid->mapV; ++v) {
    for (int h = 1; h <= grid->mapH; ++h, ++k) {
      // A kept value stands while the cell still shows the tile export gave it, whatever gid
      // the map's tilesets give that tile.
      std::optional<int> tile;
      if (!importer.tileOfGid(gidMap, tileGids[k], kTilesLayer, h, v, tile)) return;
      const auto tileValue = tileValues.find({h, v});
      if (tileValue != tileValues.end() && shownTile(tileGid(tileValue->second)) == tile) {
        grid->tilePlane[h][v] = tileValue->second;
      } else {
        grid->tilePlane[h][v] = tile.value_or(0);
      }

      std::optional<int> symbol;
      if (!importer.tileOfGid(gidMap, objectGids[k], kObjectsLayer, h, v, symbol)) return;
      const auto codeValue = objectValues.find({h, v});
      if (codeValue != objectValues.end() && shownTile(objectGid(codeValue->second)) == symbol) {
        grid->objectPlane[h][v] = codeValue->second;
      } else if (!symbol) {
        grid->objectPlane[h][v] = kNoObject;
      } else if (const std::optional<ObjectCode> code = codeForSymbol(*symbol)) {
        grid->objectPlane[h][v] = *code;
      } else {
        importer.fail("layer 'objects' cell (" + std::to_string(h) + ", " + std::to_string(v) +
                      ") shows tile " + std::to_string(*symbol) + ", which is no object symbol");
        return;
      }
    }
  }

  if (!importer.readDoors(map, *grid)) return;

  if (source) {
    const auto bytes = base64Bytes(*source);
    if (!bytes) {
      importer.fail("map property 'source-file' is not base64");
      return;
    }
    auto original = std::make_unique<LevelGrid>();
    readLevelBytes(*original, *bytes);
    if (sameLevel(*grid, *original)) {
      result.levelFile = *bytes;
      return;
    }
    result.notes.push_back(
        "the level differs from the exported file: written plainly, without "
        "that file's run records or extra bytes");
  }
  for (const bool objectPlane : {false, true}) {
    const Plane& plane = objectPlane ? grid->objectPlane : grid->tilePlane;
    for (int v = 1; v <= grid->mapV; ++v) {
      for (int h = 1; h <= grid->mapH; ++h) {
        if (plane[h][v] == kRunMarkerCell) {
          importer.fail(cellName(objectPlane, h, v) +
                        " holds 65278, the run marker, which a level file cannot hold");
          return;
        }
      }
    }
  }
  result.levelFile = levelFileBytes(*grid);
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
      MapBuilder builder(map, layerData);
      Json::sax_parse(text, &builder);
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
