// The parts of a Tiled map that export and import share, and the checked reading of a map.
#include "tiled_map_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "drawing/map_view.h"
#include "level/door_code.h"
#include "level/tile_catalogue.h"

namespace brimstack::tiled {

namespace {

// The spaces that part the entries, as a stream reads them.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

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

// One past the last character of the number that starts at text[at].
size_t numberEnd(std::string_view text, size_t at) {
  const auto inNumber = [](char d) {
    return (d >= '0' && d <= '9') || d == '+' || d == '-' || d == '.' || d == 'e' || d == 'E';
  };
  size_t end = at + 1;
  while (end < text.size() && inNumber(text[end])) ++end;
  return end;
}

// The refusal of a number no double holds, with its line and the field it is in.
std::string outOfRange(std::string_view number, size_t line, std::string_view field) {
  return "the number " + shortened(number) + " at line " + std::to_string(line) +
         (field.empty() ? std::string() : " (field " + inQuotes(field) + ")") + " is out of range";
}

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

}  // namespace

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
      const size_t end = numberEnd(text, i);
      const std::string_view number = text.substr(i, end - i);
      if (!fitsADouble(number)) {
        return outOfRange(number, line, fields.empty() ? std::string_view() : fields.back());
      }
      i = end - 1;
      continue;
    }
    if (c == '"') {
      inString = true;
      stringStart = i + 1;
    } else if (c == ':') {
      if (!fields.empty()) fields.back() = lastString;
    } else if (c == '[' || c == '{') {
      if (fields.size() == size_t(kMaxNesting)) {
        return "nested deeper than " + std::to_string(kMaxNesting) + " arrays and objects";
      }
      fields.push_back(fields.empty() ? std::string_view() : fields.back());
      ++values;
    } else if (c == ']' || c == '}') {
      if (!fields.empty()) fields.pop_back();
    } else if (c == ',') {
      ++values;
    }
    if (values > kMaxValues) {
      return "holds more than " + std::to_string(kMaxValues) +
             " values, far more than a level's map";
    }
  }
  return {};
}

void parseMap(std::string_view text, Json& map, LayerData& cells) {
  MapBuilder builder(map, cells);
  Json::sax_parse(text, &builder);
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

bool MapFields::fail(const std::string& message) {
  error_ = message;
  return false;
}

bool MapFields::field(const Json& owner, const std::string& where, const char* name, Kind kind,
                      const Json*& out) {
  out = nullptr;
  const auto it = owner.find(name);
  if (it == owner.end()) return true;
  if (!isKind(*it, kind)) {
    return fail(where + " field '" + name + "' is " + typeWords(*it) + ", not " + kindWords(kind));
  }
  out = &*it;
  return true;
}

bool MapFields::text(const Json& owner, const std::string& where, const char* name,
                     std::string& out) {
  const Json* found = nullptr;
  if (!field(owner, where, name, Kind::String, found)) return false;
  if (found != nullptr) out = found->get<std::string>();
  return true;
}

bool MapFields::flag(const Json& owner, const std::string& where, const char* name, bool& out) {
  const Json* found = nullptr;
  if (!field(owner, where, name, Kind::Boolean, found)) return false;
  if (found != nullptr) out = found->get<bool>();
  return true;
}

bool MapFields::number(const Json& owner, const std::string& where, const char* name,
                       int64_t& out) {
  const Json* found = nullptr;
  if (!field(owner, where, name, Kind::WholeNumber, found)) return false;
  if (found == nullptr) return fail(where + " has no field '" + name + "'");
  out = wholeNumber(*found);
  return true;
}

std::string MapFields::asGiven(const Json& owner, const char* name) {
  const auto it = owner.find(name);
  return it == owner.end() ? std::string() : it->dump();
}

bool MapFields::stringProperty(const Json& owner, const std::string& where, const char* name,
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

bool MapFields::findLayer(const Json& map, const char* type, const char* name, const Json*& out,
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

bool MapFields::position(const Json& object, const std::string& name, const char* key,
                         bool required, double& out) {
  const auto it = object.find(key);
  if (it == object.end()) return required ? fail(name + " has no field '" + key + "'") : true;
  if (!it->is_number()) {
    return fail(name + " field '" + key + "' is " + typeWords(*it) + ", not a number");
  }
  out = it->get<double>();
  return true;
}

}  // namespace brimstack::tiled
