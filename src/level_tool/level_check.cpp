// Judging a level file: one pass of the editor's reader over the cell stream for the stream's
// shape (runs, where the cells end), and the editor's own load for what the cells hold.
#include "level_tool/level_check.h"

#include <algorithm>
#include <sstream>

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

void judgeCells(const LevelReport& report, ProblemList& problems) {
  const LevelGrid& grid = *report.grid;
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const int32_t tile = grid.tilePlane[h][v];
      if (tile > kLastSheetTile) {
        problems.add(ProblemKind::TileBeyondSheet, cellName(false, h, v), " holds tile ", tile,
                     ", beyond the sheet's 0..", kLastSheetTile, " (shown as tile 0)");
      }
    }
  }
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (!isDoorCode(code)) continue;
      const int exitH = doorExitH(code);
      const int exitV = doorExitV(code);
      if (exitH > grid.mapH || exitV < 1 || exitV > grid.mapV) {
        problems.add(ProblemKind::DoorExitOutside, cellName(true, h, v), " is a door (code ", code,
                     ") to (", exitH, ", ", exitV, "), outside the ", grid.mapH, " x ", grid.mapV,
                     " level");
      }
    }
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
  readLevelBytes(*report.grid, file);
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
  StreamShape shape = walkStream(file, report.mapH, report.mapV);
  report.usedEnd = shape.usedEnd;
  report.runs = std::move(shape.runs);
  judgeStream(report, shape, problems);
  judgeCells(report, problems);
  judgeHeader(report, file, problems);
  judgeDoors(*report.grid, report.doorWarnings);
  // Keep the order of the kinds, so that a long list reads by kind.
  std::stable_sort(out.begin(), out.end(),
                   [](const Problem& a, const Problem& b) { return a.kind < b.kind; });
  return report;
}

}  // namespace brimstack
