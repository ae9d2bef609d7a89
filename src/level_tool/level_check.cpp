// Judging a level file: the editor's own load for what the cells hold, a walk of its reader over
// the cell stream for the stream's shape (runs, where the cells end) when the load met runs or a
// short file, and a quick judgement from the bytes alone for a file that is sound as written.
#include "level_tool/level_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <sstream>

#include "level/door_code.h"
#include "level/level_doors.h"
#include "level/level_file.h"

namespace brimstack {

namespace {

int word(std::span<const uint8_t> file, size_t offset) {
  const auto at = [&](size_t o) { return o < file.size() ? file[o] : 0; };
  return at(offset) + 256 * at(offset + 1);
}

struct CellAt {
  bool objectPlane = false;
  int h = 0;
  int v = 0;
  size_t offset = 0;  // where the cell's value bytes stand
};

// What the walk over the stream finds besides the values the load stores.
struct StreamShape {
  size_t usedEnd = kHeaderSize;
  std::vector<RunRecordAt> runs;
  bool readsPastEnd = false;
  CellAt firstPastEnd;  // the first cell whose bytes lie (partly) past the end
  std::vector<CellAt> markerCells;
  bool runOwes = false;
  int cellsOwed = 0;
};

// Drives the editor's reader cell by cell, in the load's order: the tile plane row by row, then
// the object plane, as one stream.
StreamShape walkStream(std::span<const uint8_t> file, int mapH, int mapV) {
  StreamShape shape;
  LevelReader reader{file};
  for (const bool objectPlane : {false, true}) {
    for (int v = 1; v <= mapV; ++v) {
      for (int h = 1; h <= mapH; ++h) {
        const size_t before = reader.readPos;
        const bool runStart =
            reader.byte(before) == kRunMarker && reader.byte(before + 1) == kRunMarker;
        if (runStart) {
          shape.runs.push_back({before, word(file, before + 2), word(file, before + 4)});
        }
        const int32_t value = reader.nextCell();
        const CellAt cell{objectPlane, h, v, runStart ? before + 4 : before};
        shape.usedEnd = std::max(shape.usedEnd, reader.usedEnd());
        if (!shape.readsPastEnd && reader.usedEnd() > file.size()) {
          shape.readsPastEnd = true;
          shape.firstPastEnd = cell;
        }
        if (value == kRunMarkerCell) shape.markerCells.push_back(cell);
      }
    }
  }
  shape.runOwes = reader.repeatOwed;
  shape.cellsOwed = reader.repeatOwed ? reader.pendingCount : 0;
  return shape;
}

class ProblemList {
 public:
  explicit ProblemList(std::vector<Problem>& out) : out_(out) {}
  template <typename... Parts>
  void add(ProblemKind kind, const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    out_.push_back({kind, text.str()});
  }

 private:
  std::vector<Problem>& out_;
};

void judgeStream(const LevelReport& report, const StreamShape& shape, ProblemList& problems) {
  const size_t size = report.fileBytes;
  if (size < shape.usedEnd) {
    std::ostringstream where;
    if (shape.readsPastEnd) {
      const CellAt& c = shape.firstPastEnd;
      where << "; from " << cellName(c.objectPlane, c.h, c.v) << " at offset " << c.offset
            << " on, the cells read past the end (as 0)";
    } else {
      where << "; its " << kHeaderSize << "-byte header is cut short";
    }
    problems.add(ProblemKind::FileTooShort, "file is ", size,
                 " bytes but its header and cells need ", shape.usedEnd, where.str());
  } else if (size > shape.usedEnd) {
    problems.add(ProblemKind::FileTooLong, "file is ", size, " bytes but its cells end at offset ",
                 shape.usedEnd, ": the ", size - shape.usedEnd, " bytes from offset ",
                 shape.usedEnd, " on are never read");
  }
  if (shape.runOwes) {
    const RunRecordAt& run = report.runs.back();
    problems.add(ProblemKind::UnfinishedRun, "run record at offset ", run.offset, " (count ",
                 run.count, ", value ", run.value, ") still owes ", shape.cellsOwed,
                 " cells after the last ", cellName(true, report.mapH, report.mapV));
  }
  for (const CellAt& c : shape.markerCells) {
    problems.add(ProblemKind::MarkerCell, cellName(c.objectPlane, c.h, c.v), " at offset ",
                 c.offset, " reads as 65278, the run marker, which a saved file cannot hold");
  }
}

// The cells of a plane that fail a test, in file order (row by row), found column by column as
// the planes are laid out.
template <typename Fails>
std::vector<CellAddress> cellsWhere(const Plane& plane, int mapH, int mapV, Fails fails) {
  std::vector<CellAddress> found;
  for (int h = 1; h <= mapH; ++h) {
    for (int v = 1; v <= mapV; ++v) {
      if (fails(plane[h][v])) found.push_back({h, v});
    }
  }
  std::sort(found.begin(), found.end(), [](const CellAddress& a, const CellAddress& b) {
    return a.v != b.v ? a.v < b.v : a.h < b.h;
  });
  return found;
}

void judgeCells(const LevelReport& report, ProblemList& problems) {
  const LevelGrid& grid = *report.grid;
  const auto beyondSheet = [](int32_t tile) { return tile > kLastSheetTile; };
  for (const CellAddress& c : cellsWhere(grid.tilePlane, grid.mapH, grid.mapV, beyondSheet)) {
    problems.add(ProblemKind::TileBeyondSheet, cellName(false, c.h, c.v), " holds tile ",
                 grid.tilePlane[c.h][c.v], ", beyond the sheet's 0..", kLastSheetTile,
                 " (shown as tile 0)");
  }
  const auto exitOutside = [&](ObjectCode code) {
    if (!isDoorCode(code)) return false;
    const DoorExit exit = doorExitOf(code);
    return exit.h > grid.mapH || exit.v < 1 || exit.v > grid.mapV;
  };
  for (const CellAddress& c : cellsWhere(grid.objectPlane, grid.mapH, grid.mapV, exitOutside)) {
    const ObjectCode code = grid.objectPlane[c.h][c.v];
    const DoorExit exit = doorExitOf(code);
    problems.add(ProblemKind::DoorExitOutside, cellName(true, c.h, c.v), " is a door (code ", code,
                 ") to (", exit.h, ", ", exit.v, "), outside the ", grid.mapH, " x ", grid.mapV,
                 " level");
  }
}

void judgeDoors(const LevelGrid& grid, std::vector<Problem>& out) {
  ProblemList warnings(out);
  for (const LevelDoor& door : doorsOf(grid)) {
    const DoorProblem problem = doorProblemOf(grid, door);
    // An exit outside the level is the file's fault, reported with the problems.
    if (problem == DoorProblem::None || problem == DoorProblem::ExitOutsideLevel) continue;
    warnings.add(ProblemKind::DoorWarning, cellName(true, door.door.h, door.door.v),
                 " is a door to (", door.exit.h, ", ", door.exit.v,
                 "): ", doorProblemText(problem));
  }
}

// Cells whose object code the game gives no meaning: kept as they are, but most likely a slip
// (or a door's code gone wrong), so each is named. The run marker's value is a problem of the
// file already, told with the problems.
void judgeObjects(const LevelGrid& grid, std::vector<Problem>& out) {
  ProblemList warnings(out);
  const auto unknown = [](ObjectCode code) {
    return code != kRunMarkerCell && objectKindOf(code) == ObjectKind::Unknown;
  };
  for (const CellAddress& c : cellsWhere(grid.objectPlane, grid.mapH, grid.mapV, unknown)) {
    warnings.add(ProblemKind::UnknownObject, "(", c.h, ", ", c.v, "): object code ",
                 grid.objectPlane[c.h][c.v], " is no object or door");
  }
}

void judgeHeader(const LevelReport& report, std::span<const uint8_t> file, ProblemList& problems) {
  // The header's lengths are 16-bit: they hold the low 16 bits of the real ones.
  const auto check = [&](size_t offset, size_t length, const char* meaning) {
    if (file.size() < offset + 2) return;  // a short header is reported as a short file
    const int held = word(file, offset);
    const int expected = static_cast<int>(length & 0xFFFF);
    if (held == expected) return;
    std::ostringstream what;
    what << length;
    if (length > 0xFFFF) what << " (" << expected << " in 16 bits)";
    problems.add(ProblemKind::HeaderSizeBytes, "offset ", offset, ": header bytes ", offset, "-",
                 offset + 1, " hold ", held, " but ", meaning, " is ", what.str());
  };
  const size_t planeBytes = 2 * size_t(report.mapH) * size_t(report.mapV);
  check(0, report.usedEnd - 8, "the length the cells need, minus 8,");
  check(18, planeBytes, "one plane in bytes");
}

}  // namespace

std::optional<SoundSize> soundWithoutWarnings(std::span<const uint8_t> file) {
  // The cells are read as 16-bit words in place; a big-endian machine takes the long way.
  if constexpr (std::endian::native != std::endian::little) return std::nullopt;
  if (file.size() < kHeaderSize) return std::nullopt;
  const int mapH = word(file, 4);
  const int mapV = word(file, 6);
  if (mapH < 1 || mapV < 1 || mapH > kMaxLevelSize || mapV > kMaxLevelSize) return std::nullopt;
  const size_t cells = size_t(mapH) * size_t(mapV);
  const size_t usedEnd = kHeaderSize + 4 * cells;
  if (file.size() != usedEnd || word(file, 0) != int((usedEnd - 8) & 0xFFFF) ||
      word(file, 18) != int((2 * cells) & 0xFFFF)) {
    return std::nullopt;
  }
  const uint8_t* tiles = file.data() + kHeaderSize;
  const uint8_t* objects = tiles + 2 * cells;
  const auto cellAt = [](const uint8_t* plane, size_t k) {
    uint16_t cell;
    std::memcpy(&cell, plane + 2 * k, 2);
    return cell;
  };
  // The run marker (65278) is beyond the sheet too, so a tile plane within it has no run record.
  uint16_t highest = 0;
  for (size_t k = 0; k < cells; ++k) highest = std::max(highest, cellAt(tiles, k));
  if (highest > kLastSheetTile) return std::nullopt;
  // Most object cells are below 256 (no object, a monster); blocks of those are only looked up
  // in a table of the small codes the game knows, the rest looked at cell by cell for doors,
  // codes of no meaning and run markers (which are of no meaning too).
  static const std::array<bool, 256> smallUnknown = [] {
    std::array<bool, 256> table{};
    for (int code = 0; code < 256; ++code) {
      table[size_t(code)] = objectKindOf(code) == ObjectKind::Unknown;
    }
    return table;
  }();
  constexpr size_t kBlock = 64;
  std::vector<LevelDoor> doors;
  for (size_t from = 0; from < cells; from += kBlock) {
    const size_t to = std::min(cells, from + kBlock);
    uint16_t high = 0;
    bool unknown = false;
    for (size_t k = from; k < to; ++k) {
      const uint16_t code = cellAt(objects, k);
      high |= code;
      unknown |= smallUnknown[code & 0xFF];
    }
    if (high < 256) {
      if (unknown) return std::nullopt;
      continue;
    }
    for (size_t k = from; k < to; ++k) {
      const uint16_t code = cellAt(objects, k);
      const ObjectKind kind = objectKindOf(code);
      if (kind == ObjectKind::Unknown) return std::nullopt;
      if (kind != ObjectKind::Door) continue;
      const int h = static_cast<int>(k % size_t(mapH)) + 1;
      const int v = static_cast<int>(k / size_t(mapH)) + 1;
      doors.push_back({{h, v}, exitCellOf(code)});
    }
  }
  const auto at = [&](const uint8_t* plane) {
    return [=](int h, int v) { return cellAt(plane, size_t(v - 1) * size_t(mapH) + (h - 1)); };
  };
  for (const LevelDoor& door : doors) {
    if (doorProblemIn(mapH, mapV, door, at(tiles), at(objects)) != DoorProblem::None) {
      return std::nullopt;
    }
  }
  return SoundSize{mapH, mapV};
}

std::string cellName(bool objectPlane, int h, int v) {
  return std::string(objectPlane ? "object" : "tile") + " cell (" + std::to_string(h) + ", " +
         std::to_string(v) + ")";
}

LevelReport examineLevel(std::span<const uint8_t> file) {
  LevelReport report;
  report.fileBytes = file.size();
  report.mapH = word(file, 4);
  report.mapV = word(file, 6);
  report.grid = std::make_unique<LevelGrid>();
  const bool plain = readLevelBytes(*report.grid, file);
  // The editor reads a 0-byte file as an empty level and saves that level as 0 bytes again, so
  // it is a level, not a damaged file; but one with nothing in it, which is worth a look.
  if (file.empty()) {
    report.usedEnd = 0;
    ProblemList(report.warnings)
        .add(ProblemKind::EmptyLevel, "empty level (0 x 0): the file is 0 bytes");
    return report;
  }
  report.refused = report.grid->fileRefused;
  std::vector<Problem>& out = report.problems;
  ProblemList problems(out);
  if (report.refused) {
    if (report.mapH > kMaxLevelSize) {
      problems.add(ProblemKind::SizeAboveMax, "offset 4: width ", report.mapH, " is above ",
                   kMaxLevelSize, " (the editor refuses the file)");
    }
    if (report.mapV > kMaxLevelSize) {
      problems.add(ProblemKind::SizeAboveMax, "offset 6: height ", report.mapV, " is above ",
                   kMaxLevelSize, " (the editor refuses the file)");
    }
    report.usedEnd = kHeaderSize;
    return report;
  }
  // A file the fast reader took holds every cell and no run record: its stream needs no walk.
  StreamShape shape;
  if (plain) {
    shape.usedEnd = kHeaderSize + 4 * size_t(report.mapH) * size_t(report.mapV);
  } else {
    shape = walkStream(file, report.mapH, report.mapV);
  }
  report.usedEnd = shape.usedEnd;
  report.runs = std::move(shape.runs);
  judgeStream(report, shape, problems);
  judgeCells(report, problems);
  judgeHeader(report, file, problems);
  judgeDoors(*report.grid, report.warnings);
  judgeObjects(*report.grid, report.warnings);
  // Keep the order of the kinds, so that a long list reads by kind.
  std::stable_sort(out.begin(), out.end(),
                   [](const Problem& a, const Problem& b) { return a.kind < b.kind; });
  return report;
}

}  // namespace brimstack
