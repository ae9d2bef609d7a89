// Writing the level tool's info report and problem lists.
#include "level_tool/level_info.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <sstream>

#include "drawing/map_view.h"
#include "level/door_code.h"
#include "level/level_doors.h"
#include "level/level_file.h"

namespace brimstack {

namespace {

// Run records listed one by one before printStream gives only the number left.
constexpr size_t kRunsListed = 10;

// The bytes as hexadecimal pairs with a space between, as a hex dump shows them.
std::string spacedHex(std::span<const uint8_t> bytes) {
  std::ostringstream text;
  // These settings stay on the stream, but setw lasts for one value and is repeated in the loop.
  text << std::hex << std::uppercase << std::setfill('0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text << ' ';
    // The cast makes the stream print a number instead of a character; bytes 10 and 254 come out
    // as "0A FE".
    text << std::setw(2) << int(bytes[i]);
  }
  return text.str();
}

// A stretch of the file's header, in bytes from its start.
struct HeaderField {
  size_t offset;
  size_t length;
};

// What each header field means; the fixed fields are compared with a new level's.
std::string fieldMeaning(const HeaderField& field, std::span<const uint8_t> bytes,
                         const LevelReport& report) {
  // The low byte comes first: bytes 44 and 1 give 300. The fields that print word are all two
  // bytes long.
  const int word = bytes.size() >= 2 ? bytes[0] + 256 * bytes[1] : 0;
  // Two bytes a cell, so a plane of 100 x 50 cells takes 10000.
  const size_t planeBytes = 2 * size_t(report.mapH) * size_t(report.mapV);
  std::ostringstream text;
  switch (field.offset) {
    case 0:
      text << word << ": the file's length minus 8, low 16 bits (its cells need "
           << report.usedEnd - 8 << ")";
      break;
    case 2:
      text << word;
      break;
    case 4:
      text << "width " << word;
      break;
    case 6:
      text << "height " << word;
      break;
    case 18:
      // The field has room for 16 bits only while planeBytes is the full figure: at 256 x 256 the
      // plane takes 131072 bytes, whose low 16 bits are 0.
      text << word << ": one plane in bytes, low 16 bits (" << planeBytes << ")";
      break;
    default: {
      const LevelHeader fresh = buildHeader(report.mapH, report.mapV);
      // Compares the field with the same stretch of a header built for this level's own size.
      const bool same =
          std::equal(bytes.begin(), bytes.end(), fresh.begin() + std::ptrdiff_t(field.offset));
      text << (same ? "as a new level's" : "differs from a new level's");
    }
  }
  return text.str();
}

void printHeader(std::ostream& out, std::span<const uint8_t> file, const LevelReport& report) {
  // The file may end inside the header, and subspan must not reach past its end.
  const size_t held = std::min(file.size(), kHeaderSize);
  out << "header: " << held << " bytes" << (held < kHeaderSize ? " (the file is shorter)" : "")
      << "\n";
  // The fields follow one another without a gap and cover bytes 0 to 35. Their offsets are also
  // the cases in fieldMeaning, so the two must change together.
  static constexpr std::array<HeaderField, 7> kFields = {
      {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 10}, {18, 2}, {20, 16}}};
  for (const HeaderField& field : kFields) {
    // The range is put together first so that setw pads it as a whole; written straight to out,
    // only the first number would be padded.
    std::ostringstream range;
    range << field.offset << "-" << field.offset + field.length - 1;
    out << "  " << std::left << std::setw(7) << range.str();
    // A field the file holds only in part counts as missing too. A file of 19 bytes shows fields
    // up to 8-17 and lists 18-19 and 20-35 as missing.
    if (field.offset + field.length > held) {
      out << "missing\n";
      continue;
    }
    const auto bytes = file.subspan(field.offset, field.length);
    out << spacedHex(bytes) << "  " << fieldMeaning(field, bytes, report) << "\n";
  }
}

void printStream(std::ostream& out, const LevelReport& report) {
  const size_t cells = size_t(report.mapH) * size_t(report.mapV);
  out << "cells: 2 planes of " << cells << " cells";
  // usedEnd is one past the last byte of the cells, hence the minus 1; with no cells there is no
  // range to give.
  if (cells > 0) out << ", bytes " << kHeaderSize << ".." << report.usedEnd - 1;
  out << ", ";
  if (report.runs.empty()) {
    out << "no run records\n";
    return;
  }
  out << report.runs.size() << " run records\n";
  for (size_t i = 0; i < std::min(kRunsListed, report.runs.size()); ++i) {
    const RunRecordAt& run = report.runs[i];
    // A count below 1 is listed as 1.
    out << "  run at offset " << run.offset << ": " << std::max(run.count, 1) << " x " << run.value
        << "\n";
  }
  if (report.runs.size() > kRunsListed) {
    out << "  ... and " << report.runs.size() - kRunsListed << " more\n";
  }
}

// Counts in ordered maps, so the object table comes out by rising code.
void printCells(std::ostream& out, const LevelGrid& grid) {
  std::map<int32_t, size_t> tiles;
  std::map<ObjectCode, size_t> codes;
  size_t doorCells = 0;
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      ++tiles[grid.tilePlane[h][v]];
      const ObjectCode code = grid.objectPlane[h][v];
      if (isDoorCode(code)) {
        // Door codes differ with their exits, so they are counted together instead of taking a
        // table line for each exit.
        ++doorCells;
      } else {
        ++codes[code];
      }
    }
  }
  // Counts different tile numbers, not the cells that hold them.
  const auto beyond = std::count_if(tiles.begin(), tiles.end(),
                                    [](const auto& t) { return t.first > kLastSheetTile; });
  out << "tiles: " << tiles.size() << " different numbers, " << beyond
      << " of them beyond the sheet\n";
  // printHeader left the stream aligning to the left, so the columns need std::right set again.
  out << "objects:\n  " << std::right << std::setw(11) << "code" << std::setw(8) << "cells"
      << "  what\n";
  for (const auto& [code, count] : codes) {
    out << "  " << std::setw(11) << code << std::setw(8) << count << "  "
        << describeObjectCode(code) << "\n";
  }
  if (doorCells > 0) {
    // One line stands for the whole range of door codes, described through the first of them.
    out << "  " << std::setw(11) << "256..32767" << std::setw(8) << doorCells << "  "
        << describeObjectCode(kFirstDoorCode) << "\n";
  }
  out << "doors: " << doorCells << "\n";
  for (const LevelDoor& door : doorsOf(grid)) {
    out << "  (" << door.door.h << ", " << door.door.v << ") -> exit (" << door.exit.h << ", "
        << door.exit.v << ")";
    // An exit outside the level is listed with the file's problems below; the rest are marked
    // here, where a designer reads the door.
    const DoorProblem problem = doorProblemOf(grid, door);
    if (problem != DoorProblem::None && problem != DoorProblem::ExitOutsideLevel) {
      out << "  warning: " << doorProblemText(problem);
    }
    out << "\n";
  }
}

}  // namespace

// A door's exit is packed in its code: 3079 is 12 * 256 + 7, the exit at H 12, V 7.
std::string describeObjectCode(ObjectCode code) {
  switch (objectKindOf(code)) {
    case ObjectKind::Nothing:
      return "no object";
    case ObjectKind::Door:
      return "door, symbol tile 878; the code holds its exit as H * 256 + V";
    case ObjectKind::Unknown:
      return "no object or door (kept as it is)";
    case ObjectKind::KnownObject:
      break;
  }
  const int symbol = symbolTileFor(code);
  // Known objects outside the item range are all called monsters.
  const bool item = code >= kFirstItemCode && code <= kLastItemCode;
  return std::string(item ? "item or marker" : "monster") + ", symbol tile " +
         std::to_string(symbol);
}

// Takes each stretch of neighbouring problems of one kind and prints at most perKind of them: 13
// alike with a limit of 10 give 10 lines and "... and 3 more like it". A kind that turns up again
// after another starts a new stretch with its own limit.
void printProblems(std::ostream& out, const std::string& prefix,
                   const std::vector<Problem>& problems, size_t perKind) {
  for (size_t i = 0; i < problems.size();) {
    size_t end = i;
    while (end < problems.size() && problems[end].kind == problems[i].kind) ++end;
    for (size_t k = i; k < std::min(end, i + perKind); ++k) {
      out << prefix << problems[k].text << "\n";
    }
    if (end - i > perKind) out << prefix << "... and " << end - i - perKind << " more like it\n";
    // end is past i by now, since a problem matches its own kind, so the loop always moves on.
    i = end;
  }
}

void printLevelInfo(std::ostream& out, const std::string& name, std::span<const uint8_t> file,
                    const LevelReport& report) {
  out << name << ": " << report.mapH << " x " << report.mapV << " cells (H x V), "
      << report.fileBytes << " bytes\n";
  printHeader(out, file, report);
  // The grid is read only for a level that was not refused, and then report.grid must be set. The
  // header is printed in both cases.
  if (report.refused) {
    out << "cells: not read; the editor refuses a level larger than 256 x 256\n";
  } else {
    printStream(out, report);
    printCells(out, *report.grid);
  }
  // "none" needs both lists empty; otherwise they share one heading, with the problems first.
  if (report.problems.empty() && report.warnings.empty()) {
    out << "warnings: none\n";
    return;
  }
  out << "warnings:\n";
  printProblems(out, "  ", report.problems, 10);
  printProblems(out, "  ", report.warnings, 10);
}

}  // namespace brimstack
