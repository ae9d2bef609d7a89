// The undo history's own record of a step: whatever the cells held (one tile over a whole level,
// values of every kind in every cell, lone cells at the planes' edges), undo gives both planes back
// byte for byte and redo the values after; whole-level steps stay small enough to keep many.
#include "editor/edit_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "level/level_grid.h"

namespace brimstack {
namespace {

// Notes and changes cells of the grid the way an edit does.
using Edit = std::function<void(EditHistory&, LevelGrid&, std::mt19937&)>;

void eachCell(int first, int last, const std::function<void(int, int)>& cell) {
  for (int h = first; h <= last; ++h) {
    for (int v = first; v <= last; ++v) cell(h, v);
  }
}

const Edit kWholeLevelOneTile = [](EditHistory& history, LevelGrid& grid, std::mt19937&) {
  history.noteCells(grid, 1, 1, 256, 256);
  eachCell(1, 256, [&](int h, int v) { grid.tilePlane[h][v] = grid.tilePlane[h][v] == 5 ? 6 : 5; });
};

const Edit kEveryCellVaried = [](EditHistory& history, LevelGrid& grid, std::mt19937& random) {
  history.noteCells(grid, 0, 0, 256, 256);
  eachCell(0, 256, [&](int h, int v) {
    grid.tilePlane[h][v] = static_cast<int32_t>(random() % 1024);
    if (random() % 4 == 0) grid.objectPlane[h][v] = static_cast<int32_t>(random() % 65536);
  });
};

// Cells noted one by one out of order, some noted twice, some noted but left, values of any size.
const Edit kLoneCells = [](EditHistory& history, LevelGrid& grid, std::mt19937& random) {
  const int edges[] = {0, 1, 128, 255, 256};
  for (int k = 0; k < 40; ++k) {
    const int h = edges[random() % 5];
    const int v = k % 3 == 0 ? edges[random() % 5] : static_cast<int>(random() % 257);
    history.noteCell(grid, h, v);
    if (k % 7 == 0) continue;
    grid.tilePlane[h][v] = static_cast<int32_t>(random());
    grid.objectPlane[h][v] = k % 2 == 0 ? -static_cast<int32_t>(k) : INT32_MAX - k;
  }
};

void randomise(LevelGrid& grid, std::mt19937& random) {
  eachCell(0, 256, [&](int h, int v) {
    grid.tilePlane[h][v] = static_cast<int32_t>(random() % 900);
    grid.objectPlane[h][v] = random() % 8 == 0 ? static_cast<int32_t>(random() % 300) : 0;
  });
}

TEST(EditHistoryTest, UndoAndRedoGiveBothPlanesBackByteForByte) {
  const struct {
    const char* name;
    const Edit* edit;
  } cases[] = {{"one tile over a whole level", &kWholeLevelOneTile},
               {"every cell varied", &kEveryCellVaried},
               {"lone cells", &kLoneCells}};
  for (const auto& c : cases) {
    std::mt19937 random(7);
    LevelGrid grid;
    randomise(grid, random);
    EditHistory history;
    std::vector<LevelGrid> states{grid};
    for (int step = 0; step < 4; ++step) {
      history.begin(step % 2 == 0 ? EditAct::Fill : EditAct::Block, grid);
      (*c.edit)(history, grid, random);
      history.end(grid);
      states.push_back(grid);
    }
    ASSERT_EQ(history.undoSteps(), 4u) << c.name;
    for (int step = 3; step >= 0; --step) {
      ASSERT_TRUE(history.undo(grid)) << c.name;
      ASSERT_TRUE(grid.tilePlane == states[step].tilePlane) << c.name << ", undo to " << step;
      ASSERT_TRUE(grid.objectPlane == states[step].objectPlane) << c.name << ", undo to " << step;
    }
    for (int step = 1; step <= 4; ++step) {
      ASSERT_TRUE(history.redo(grid)) << c.name;
      ASSERT_TRUE(grid.tilePlane == states[step].tilePlane) << c.name << ", redo to " << step;
      ASSERT_TRUE(grid.objectPlane == states[step].objectPlane) << c.name << ", redo to " << step;
    }
  }
}

TEST(EditHistoryTest, AStepThatChangedNothingIsDropped) {
  LevelGrid grid;
  EditHistory history;
  history.begin(EditAct::Fill, grid);
  history.noteCells(grid, 0, 0, 256, 256);
  grid.tilePlane[3][4] = 9;
  grid.tilePlane[3][4] = 0;
  history.end(grid);
  EXPECT_EQ(history.undoSteps(), 0u);
  EXPECT_EQ(history.bytes(), 0u);
}

// The planes of both values take 528 KB; a whole-level step of any content must cost no more, so
// that the bound keeps at least 120 of them.
TEST(EditHistoryTest, TheBoundKeepsManyWholeLevelSteps) {
  const size_t planesBytes = 2 * sizeof(int32_t) * kPlaneSize * kPlaneSize;
  for (const Edit* edit : {&kWholeLevelOneTile, &kEveryCellVaried}) {
    std::mt19937 random(11);
    LevelGrid grid;
    randomise(grid, random);
    EditHistory history;
    size_t largest = 0;
    for (int step = 0; step < 200; ++step) {
      const size_t before = history.bytes();
      history.begin(EditAct::Fill, grid);
      (*edit)(history, grid, random);
      history.end(grid);
      if (history.undoSteps() == size_t(step) + 1)
        largest = std::max(largest, history.bytes() - before);
    }
    EXPECT_LE(largest, planesBytes);
    EXPECT_GE(history.undoSteps(), 120u);
    EXPECT_LE(history.bytes(), EditHistory::kMemoryBound);
  }
}

// The runs of cells holding the tile, out of column order, long ones split in two touching halves
// and the first given twice, as a caller might hand them; or every cell of the planes.
std::vector<ColumnSpan> runsOf(const LevelGrid& grid, std::optional<int32_t> tile) {
  std::vector<ColumnSpan> runs;
  for (int h = 256; h >= 0; --h) {
    if (!tile) {
      runs.push_back({h, 0, 256});
      continue;
    }
    for (int v = 0; v <= 256; ++v) {
      if (grid.tilePlane[h][v] != *tile) continue;
      int last = v;
      while (last < 256 && grid.tilePlane[h][last + 1] == *tile) ++last;
      if (last - v >= 4) {
        runs.push_back({h, v, v + 2});
        runs.push_back({h, v + 3, last});
      } else {
        runs.push_back({h, v, last});
      }
      v = last;
    }
  }
  if (!runs.empty()) runs.push_back(runs.front());
  return runs;
}

// A paint coded straight from its runs keeps the step that noting the runs and writing them
// would: the same cells changed, the same bytes kept, the same planes after undo and redo; also
// when another edit joins the step after it, and when the step is large enough to be deflated.
TEST(EditHistoryTest, APaintOfRunsKeepsTheStepOfTheNotedPaint) {
  const struct {
    const char* name;
    bool objects;
    int32_t value;
    bool tileKnown;
    bool everyCell;
    bool joined;
  } cases[] = {{"a flood's tiles, its tile known", false, 6, true, false, false},
               {"the same, the tile not told", false, 6, false, false, false},
               {"an object over a flood's cells", true, 123, true, false, false},
               {"an object over every cell", true, 123, false, true, false},
               {"a tile over every cell", false, 6, false, true, false},
               {"joined by another edit", false, 6, true, false, true},
               {"the tile held painted again", false, 5, true, false, false}};
  for (const auto& c : cases) {
    std::mt19937 random(3);
    LevelGrid start;
    randomise(start, random);
    eachCell(10, 200, [&](int h, int v) {
      if (h % 9 != 0 || v % 11 != 0) start.tilePlane[h][v] = 5;
    });
    const std::vector<ColumnSpan> runs =
        runsOf(start, c.everyCell ? std::nullopt : std::optional<int32_t>(5));
    const auto joinIn = [&](EditHistory& history, LevelGrid& grid) {
      if (!c.joined) return;
      history.noteCell(grid, 0, 0);
      grid.objectPlane[0][0] += 1;
    };
    LevelGrid noted = start;
    EditHistory notedHistory;
    notedHistory.begin(EditAct::Fill, noted);
    Plane& plane = c.objects ? noted.objectPlane : noted.tilePlane;
    for (const ColumnSpan& run : runs)
      notedHistory.noteCells(noted, run.h, run.firstV, run.h, run.lastV);
    long notedChanged = 0;
    for (const ColumnSpan& run : runs) {
      for (int v = run.firstV; v <= run.lastV; ++v) {
        notedChanged += plane[run.h][v] != c.value;
        plane[run.h][v] = c.value;
      }
    }
    joinIn(notedHistory, noted);
    notedHistory.end(noted);
    LevelGrid painted = start;
    EditHistory history;
    history.begin(EditAct::Fill, painted);
    const long changed = history.paintRuns(painted, c.objects, c.value, runs,
                                           c.tileKnown ? std::optional<int32_t>(5) : std::nullopt);
    joinIn(history, painted);
    history.end(painted);
    EXPECT_EQ(changed, notedChanged) << c.name;
    EXPECT_EQ(history.undoSteps(), notedHistory.undoSteps()) << c.name;
    EXPECT_EQ(history.bytes(), notedHistory.bytes()) << c.name;
    EXPECT_TRUE(painted.tilePlane == noted.tilePlane && painted.objectPlane == noted.objectPlane)
        << c.name;
    if (history.undoSteps() == 0) continue;
    ASSERT_TRUE(history.undo(painted)) << c.name;
    EXPECT_TRUE(painted.tilePlane == start.tilePlane && painted.objectPlane == start.objectPlane)
        << c.name << ", undone";
    ASSERT_TRUE(history.redo(painted)) << c.name;
    EXPECT_TRUE(painted.tilePlane == noted.tilePlane && painted.objectPlane == noted.objectPlane)
        << c.name << ", done again";
  }
}

}  // namespace
}  // namespace brimstack
