// The cell-by-cell comparison of two levels. Each row is walked once from the left; a run stays
// open on its track (tiles, objects, cells added, cells removed) while the next cell changes the
// same way, and the runs a row closes are put in order of their first cell.
#include "level_tool/level_diff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "level/door_code.h"
#include "level_tool/level_compare.h"

namespace brimstack {

namespace {

enum class Track { Tile, Object, Added, Removed };
constexpr size_t kTracks = 4;

// What happened to one cell on one track; neighbouring cells with equal changes share a line.
struct Change {
  enum class Kind { Tile, Object, DoorExit, Added, Removed } kind;
  int32_t before = 0;  // the tile or object; for cells added or removed, the tile
  int32_t after = 0;   // the new tile or object; for cells added or removed, the object
  bool operator==(const Change&) const = default;
};

struct Run {
  int firstH = 0;
  int lastH = 0;
  Change change;
};

struct ClosedRun {
  Run run;
  Track track;
};

std::string exitName(ObjectCode code) {
  const DoorExit exit = doorExitOf(code);
  return cellRunName(exit.h, exit.h, exit.v);
}

std::string runLine(const Run& run, int v) {
  const std::string cells = cellRunName(run.firstH, run.lastH, v) + " ";
  const Change& change = run.change;
  switch (change.kind) {
    case Change::Kind::Tile:
      return cells + "tile " + std::to_string(change.before) + " -> " +
             std::to_string(change.after);
    case Change::Kind::Object:
      return cells + "object " + objectWords(change.before) + " -> " + objectWords(change.after);
    case Change::Kind::DoorExit:
      return cells + "door exit " + exitName(change.before) + " -> " + exitName(change.after);
    case Change::Kind::Added:
    case Change::Kind::Removed: {
      std::string line = cells + (change.kind == Change::Kind::Added ? "added" : "removed") +
                         ": tile " + std::to_string(change.before);
      if (change.after != kNoObject) line += ", object " + objectWords(change.after);
      return line;
    }
  }
  return cells;
}

std::string counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool inLevel(const LevelGrid& grid, int h, int v) { return h <= grid.mapH && v <= grid.mapV; }

// A grid read the way StoredCells is.
class GridCells {
 public:
  explicit GridCells(const LevelGrid& grid) : grid_(grid) {}
  int mapH() const { return grid_.mapH; }
  int mapV() const { return grid_.mapV; }
  int32_t tile(int h, int v) const { return grid_.tilePlane[h][v]; }
  int32_t object(int h, int v) const { return grid_.objectPlane[h][v]; }

 private:
  const LevelGrid& grid_;
};

template <typename Cells>
bool inCells(const Cells& cells, int h, int v) {
  return h <= cells.mapH() && v <= cells.mapV();
}

template <typename Cells>
LevelDiff diffCells(const Cells& from, const Cells& to);

}  // namespace

bool cellChanged(const LevelGrid& from, const LevelGrid& to, int h, int v) {
  if (!inLevel(from, h, v)) return true;
  return from.tilePlane[h][v] != to.tilePlane[h][v] ||
         from.objectPlane[h][v] != to.objectPlane[h][v];
}

LevelDiff diffLevels(const LevelGrid& from, const LevelGrid& to) {
  return diffCells(GridCells(from), GridCells(to));
}

LevelDiff diffLevels(const StoredCells& from, const StoredCells& to) { return diffCells(from, to); }

namespace {

template <typename Cells>
LevelDiff diffCells(const Cells& from, const Cells& to) {
  LevelDiff diff;
  DiffCounts& counts = diff.counts;
  if (from.mapH() != to.mapH() || from.mapV() != to.mapV()) {
    counts.sizeDiffers = true;
    diff.lines.push_back("size " + std::to_string(from.mapH()) + " x " +
                         std::to_string(from.mapV()) + " -> " + std::to_string(to.mapH()) + " x " +
                         std::to_string(to.mapV()));
  }
  const int width = std::clamp(std::max(from.mapH(), to.mapH()), 0, kMaxLevelSize);
  const int height = std::clamp(std::max(from.mapV(), to.mapV()), 0, kMaxLevelSize);
  std::vector<ClosedRun> closed;
  for (int v = 1; v <= height; ++v) {
    std::array<std::optional<Run>, kTracks> open;
    closed.clear();
    const auto close = [&](Track track) {
      std::optional<Run>& run = open[size_t(track)];
      if (run) closed.push_back({*run, track});
      run.reset();
    };
    // Extends the track's run by cell h when it changed the same way, else closes the run and
    // starts another for a change.
    const auto put = [&](Track track, int h, std::optional<Change> change) {
      std::optional<Run>& run = open[size_t(track)];
      if (run && change && run->change == *change && run->lastH == h - 1) {
        run->lastH = h;
        return;
      }
      close(track);
      if (change) run = Run{h, h, *change};
    };
    bool anyOpen = false;  // whether a run waits for its next cell
    for (int h = 1; h <= width; ++h) {
      const bool inFrom = inCells(from, h, v);
      const bool inTo = inCells(to, h, v);
      // Nearly every cell is the same on both sides: nothing to extend, close or count.
      if (!anyOpen && inFrom && inTo && from.tile(h, v) == to.tile(h, v) &&
          from.object(h, v) == to.object(h, v)) {
        continue;
      }
      std::optional<Change> tile;
      std::optional<Change> object;
      std::optional<Change> added;
      std::optional<Change> removed;
      if (inFrom && inTo) {
        const int32_t tileBefore = from.tile(h, v);
        const int32_t tileAfter = to.tile(h, v);
        const ObjectCode objectBefore = from.object(h, v);
        const ObjectCode objectAfter = to.object(h, v);
        if (tileBefore != tileAfter) {
          tile = Change{Change::Kind::Tile, tileBefore, tileAfter};
          ++counts.tiles;
        }
        if (objectBefore != objectAfter) {
          const bool exitAlone = isDoorCode(objectBefore) && isDoorCode(objectAfter);
          object = Change{exitAlone ? Change::Kind::DoorExit : Change::Kind::Object, objectBefore,
                          objectAfter};
          ++(exitAlone ? counts.doorExits : counts.objects);
        }
        if (tile || object) ++counts.cells;
      } else if (inTo) {
        added = Change{Change::Kind::Added, to.tile(h, v), to.object(h, v)};
        ++counts.added;
      } else if (inFrom) {
        removed = Change{Change::Kind::Removed, from.tile(h, v), from.object(h, v)};
        ++counts.removed;
      }
      put(Track::Tile, h, tile);
      put(Track::Object, h, object);
      put(Track::Added, h, added);
      put(Track::Removed, h, removed);
      anyOpen = std::any_of(open.begin(), open.end(), [](const auto& run) { return bool(run); });
    }
    for (size_t track = 0; track < kTracks; ++track) close(Track(track));
    std::stable_sort(closed.begin(), closed.end(), [](const ClosedRun& a, const ClosedRun& b) {
      return a.run.firstH != b.run.firstH ? a.run.firstH < b.run.firstH : a.track < b.track;
    });
    for (const ClosedRun& run : closed) diff.lines.push_back(runLine(run.run, v));
  }
  return diff;
}

}  // namespace

std::string diffCountsLine(const DiffCounts& counts) {
  return counted(counts.cells, "cell", "cells") + " changed (" +
         counted(counts.tiles, "tile", "tiles") + ", " +
         counted(counts.objects, "object", "objects") + ", " +
         counted(counts.doorExits, "door exit", "door exits") + "), " +
         std::to_string(counts.added) + " added, " + std::to_string(counts.removed) + " removed";
}

}  // namespace brimstack
