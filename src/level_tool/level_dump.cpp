// The level as text and back. Values are right-aligned in columns of three, so that a row's old
// and new lines in a diff stand one above the other; every line of the text is checked on the way
// back, and the doors listed must be the doors of the object rows, so that an edit made in one
// place and not the other is caught rather than written.
#include "level_tool/level_dump.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "level/door_code.h"
#include "level/level_doors.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"
#include "level_tool/level_compare.h"

namespace brimstack {

namespace {

// The writer and the reader share these labels, so a change here alters both sides of the format.
constexpr const char* kTileRow = "tile row ";
constexpr const char* kObjectRow = "object row ";
constexpr int kLargestValue = 65535;

// The width is a minimum: 5 in width 3 gets two spaces before it, while 12345 is written whole and
// pushes the rest of its line along.
void putNumber(std::string& out, int64_t value, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int pad = width - int(end - digits); pad > 0; --pad) out += ' ';
  out.append(digits, end);
}

// Planes are indexed column first, so a text row walks h with v fixed. Row 7 holding 5 and 300
// becomes "tile row   7:   5 300".
void putRow(std::string& out, const char* label, const Plane& plane, int mapH, int v) {
  out += label;
  putNumber(out, v, 3);
  out += ':';
  for (int h = 1; h <= mapH; ++h) {
    out += ' ';
    putNumber(out, plane[h][v], 3);
  }
  out += '\n';
}

// dumpLevel writes this line and readDump compares with it character for character, so both must
// go on using it.
std::string doorLine(const LevelDoor& door) {
  return "door " + cellRunName(door.door.h, door.door.h, door.door.v) + " -> exit " +
         cellRunName(door.exit.h, door.exit.h, door.exit.v);
}

// The text a line at a time, and the words for what is wrong with the line last taken.
class DumpLines {
 public:
  explicit DumpLines(std::string_view text) : text_(text) {}

  // A newline at the very end of the text does not produce a further empty line. At the end
  // number_ stays put, so fault() then names the last line that was taken.
  std::optional<std::string_view> next() {
    if (at_ >= text_.size()) return std::nullopt;
    const size_t end = text_.find('\n', at_);
    // On a last line without a newline, end is npos and substr takes all that is left.
    std::string_view line = text_.substr(at_, end == std::string_view::npos ? end : end - at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on Windows
    ++number_;
    return line;
  }
  bool atEnd() const { return at_ >= text_.size(); }
  std::string fault(const std::string& what) const {
    return "line " + std::to_string(number_) + ": " + what;
  }

 private:
  // Only a view: the caller's text must outlive this object and the lines it hands out.
  std::string_view text_;
  size_t at_ = 0;
  size_t number_ = 0;
};

// Takes the whole number at the start of text (after any spaces) and what follows it.
std::optional<int64_t> takeNumber(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int64_t value = 0;
  // A minus sign is accepted, so "-1" comes back as a number and the callers' range checks must
  // refuse it; a number too large for int64 gives nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(size_t(end - text.data()));
  return value;
}

// On a mismatch the text is left as it was; on a match it moves past the word, which lets callers
// chain the parts of a line with &&.
bool takeWord(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

std::optional<uint8_t> hexByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
  // The end check refuses "4G", where from_chars stops content after one digit. Lower-case digits
  // are accepted.
  if (error != std::errc() || end != text.data() + 2) return std::nullopt;
  return uint8_t(value);
}

// One row of a plane: the label, its row number and exactly mapH values.
std::string readRow(DumpLines& lines, const char* label, Plane& plane, int mapH, int v) {
  const auto line = lines.next();
  const std::string expected = std::string(label) + std::to_string(v);
  if (!line) return lines.fault("the text ends before " + expected);
  std::string_view rest = *line;
  std::optional<int64_t> number;
  // The row number is read as a number, not compared as text, so the padding putRow writes before
  // it does not matter. Each step runs only if the one before it matched, and together they leave
  // rest at the first value.
  if (!takeWord(rest, label) || !(number = takeNumber(rest)) || *number != v ||
      !takeWord(rest, ":")) {
    return lines.fault("expected " + expected + ":");
  }
  for (int h = 1; h <= mapH; ++h) {
    const auto value = takeNumber(rest);
    if (!value)
      return lines.fault(expected + " has fewer than " + std::to_string(mapH) + " values");
    // Checked on the 64-bit value, before the cast to int32_t below could change it.
    if (*value < 0 || *value > kLargestValue) {
      return lines.fault("the value " + std::to_string(*value) + " of cell " +
                         cellRunName(h, h, v) + " is not from 0 to 65535");
    }
    if (*value == kRunMarkerCell) {
      return lines.fault("cell " + cellRunName(h, h, v) +
                         " holds 65278, which a level file cannot hold (it reads as a run)");
    }
    plane[h][v] = int32_t(*value);
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty())
    return lines.fault(expected + " has more than " + std::to_string(mapH) + " values");
  // An empty string means the row was read; readDump reports its own success the same way.
  return {};
}

// Takes the parts in the order dumpLevel writes them and stops at the first fault, leaving the
// grid partly filled; readLevelDump then discards it.
std::string readDump(DumpLines& lines, LevelGrid& grid) {
  auto line = lines.next();
  if (!line || *line != kDumpFirstLine) {
    return lines.fault("not a level dump: it does not start with '" + std::string(kDumpFirstLine) +
                       "'");
  }
  line = lines.next();
  // A missing line is treated as an empty one, which fails takeWord and gets the same message as a
  // malformed line.
  std::string_view rest = line.value_or("");
  const auto width = takeWord(rest, "size ") ? takeNumber(rest) : std::nullopt;
  // The height is read only if the width was, so testing height alone covers the whole line. For
  // "size 64 x 48", rest is " x 48" after the width and empty after the height.
  const auto height = width && takeWord(rest, " x ") ? takeNumber(rest) : std::nullopt;
  if (!height || !rest.empty()) return lines.fault("expected size W x H");
  // This must come before the casts to int and before any row is read, since the sizes become the
  // plane indexes in readRow.
  if (*width < 0 || *width > kMaxLevelSize || *height < 0 || *height > kMaxLevelSize) {
    return lines.fault("the size is not from 0 x 0 to 256 x 256");
  }
  grid.mapH = int(*width);
  grid.mapV = int(*height);

  line = lines.next();
  rest = line.value_or("");
  if (!takeWord(rest, "header")) return lines.fault("expected header and its bytes");
  // Each byte needs exactly one space before it, so a trailing space is a fault; "header" with
  // nothing after it gives an empty header.
  while (!rest.empty()) {
    if (!takeWord(rest, " ")) return lines.fault("the header's bytes are two hex digits each");
    const auto byte = hexByte(rest.substr(0, 2));
    if (!byte) return lines.fault("the header's bytes are two hex digits each");
    grid.header.push_back(*byte);
    rest.remove_prefix(2);
  }
  if (grid.header.size() > kHeaderSize) return lines.fault("a header is at most 36 bytes");
  // Bytes the header does not have count as 0, so an empty header agrees only with a size of 0 x
  // 0.
  const auto byte = [&](size_t at) { return at < grid.header.size() ? grid.header[at] : 0; };
  // The low byte comes first: bytes 00 01 give 256.
  const int headerH = byte(4) + 256 * byte(5);
  const int headerV = byte(6) + 256 * byte(7);
  if (headerH != grid.mapH || headerV != grid.mapV) {
    return lines.fault("the header's bytes 4-7 give the size " + std::to_string(headerH) + " x " +
                       std::to_string(headerV) + ", not the size line's");
  }
  // Only a level without cells may have a shorter header.
  if (grid.header.size() < kHeaderSize && grid.mapH * grid.mapV > 0) {
    return lines.fault("a level with cells needs a header of 36 bytes");
  }

  for (int v = 1; v <= grid.mapV; ++v) {
    if (auto fault = readRow(lines, kTileRow, grid.tilePlane, grid.mapH, v); !fault.empty()) {
      return fault;
    }
  }
  for (int v = 1; v <= grid.mapV; ++v) {
    if (auto fault = readRow(lines, kObjectRow, grid.objectPlane, grid.mapH, v); !fault.empty()) {
      return fault;
    }
  }

  // The doors are worked out from the object rows just read, so this has to follow them. The door
  // lines put nothing in the grid; they are only checked against this list, in its order.
  const std::vector<LevelDoor> doors = doorsOf(grid);
  line = lines.next();
  rest = line.value_or("");
  const auto count = takeWord(rest, "doors: ") ? takeNumber(rest) : std::nullopt;
  if (!count || !rest.empty()) return lines.fault("expected doors: N");
  if (*count != int64_t(doors.size())) {
    return lines.fault("the object rows hold " + std::to_string(doors.size()) + " doors, not " +
                       std::to_string(*count));
  }
  for (const LevelDoor& door : doors) {
    line = lines.next();
    if (!line || *line != doorLine(door)) {
      return lines.fault("expected '" + doorLine(door) + "', as the object rows have it");
    }
  }
  // Blank lines after the last door are accepted.
  while (const auto extra = lines.next()) {
    if (!extra->empty()) return lines.fault("nothing follows the doors");
  }
  return {};
}

}  // namespace

// Writes the first line, size, header, tile rows, object rows and doors in the order readDump
// expects; a change to one needs the same change to the other.
std::string dumpLevel(const LevelGrid& grid) {
  std::string out;
  const int mapH = std::clamp(grid.mapH, 0, kMaxLevelSize);
  const int mapV = std::clamp(grid.mapV, 0, kMaxLevelSize);
  // An object row takes 16 characters for its label, number, colon and newline, plus 4 a cell.
  // This is only an estimate: values of more than three digits make the string grow.
  out.reserve(64 + size_t(2 * mapV) * (16 + size_t(mapH) * 4));
  out += kDumpFirstLine;
  out += "\nsize " + std::to_string(mapH) + " x " + std::to_string(mapV) + "\nheader";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const uint8_t byte : grid.header) {
    out += ' ';
    // The high half of the byte goes first, so 254 is written FE.
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  out += '\n';
  for (int v = 1; v <= mapV; ++v) putRow(out, kTileRow, grid.tilePlane, mapH, v);
  for (int v = 1; v <= mapV; ++v) putRow(out, kObjectRow, grid.objectPlane, mapH, v);
  const std::vector<LevelDoor> doors = doorsOf(grid);
  out += "doors: " + std::to_string(doors.size()) + "\n";
  for (const LevelDoor& door : doors) out += doorLine(door) + "\n";
  return out;
}

// The result holds either a grid or an error, not both.
DumpReading readLevelDump(std::string_view text) {
  DumpReading reading{std::make_unique<LevelGrid>(), {}};
  DumpLines lines(text);
  reading.error = readDump(lines, *reading.grid);
  // Drops the half-filled grid, so that a caller cannot take it for a level.
  if (!reading.error.empty()) reading.grid.reset();
  return reading;
}

}  // namespace brimstack
