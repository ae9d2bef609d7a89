// The fill tools in whole runs: Ctrl+B over the block between the copy corners and Ctrl+F over the
// area of one tile, each cell as a left-button paint writes it, one undo step a press (none when
// nothing changed), undo and redo giving both planes back exactly, and the notice on row 62.
#include "editor/fill_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/status_panel.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"
#include "support/editor_session.h"
#include "support/level_bytes.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using FillToolsTest = EditorSessionTest;

// The pointer over cell (h, v) while the view starts at column and row 1.
ScriptedPoll over(int h, int v, std::vector<Shortcut> shortcuts = {}) {
  ScriptedPoll poll;
  poll.mouse = {mapCellX(h), mapCellY(v), 0, 0};
  poll.shortcuts = std::move(shortcuts);
  return poll;
}

// What a fill is given and what it did: the level bytes after each of its polls (set up, fill,
// undo, redo), and the editor's records at the end.
struct FillRun {
  std::vector<std::vector<uint8_t>> bytes;  // before the fill, after it, undone, redone
  size_t stepsAfterFill = 0;
  std::string row62AfterFill;
};

class FillSession : public FillToolsTest {
 protected:
  // Runs a level through: a poll that sets the current tile and the corners, the fill at (h, v),
  // Ctrl+Z, Ctrl+Y.
  FillRun fill(Shortcut shortcut, int h, int v, int tile, CellAddress corner1 = {},
               CellAddress corner2 = {}, const std::function<void(LevelGrid&)>& shape = {}) {
    FillRun run;
    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(over(h, v));
    session.platform.addPoll(over(h, v, {shortcut}));
    session.platform.addPoll(over(h, v, {Shortcut::Undo}));
    session.platform.addPoll(over(h, v, {Shortcut::Redo}));
    session.platform.addPoll(over(h, v));
    session.platform.onPoll([&](int taken) {
      if (taken == 0) {
        if (shape) shape(*session.grid);
        session.state->currentTile = tile;
        session.state->copyRegion = {corner1, corner2};
        return;
      }
      run.bytes.push_back(plainBytes(levelFileBytes(*session.grid)));
      if (taken == 2) {
        run.stepsAfterFill = session.state->history.undoSteps();
        run.row62AfterFill =
            textAt(session.platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns);
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    return run;
  }
};

// The cells a flood from (h, v) must reach, found the plain way: every cell of the level joined
// to it through cells of its tile, one step up, down, left or right at a time.
std::vector<CellAddress> reachedByFlood(const LevelGrid& grid, int h, int v) {
  const int32_t tile = grid.tilePlane[h][v];
  std::set<std::pair<int, int>> seen{{h, v}};
  std::vector<CellAddress> reached{{h, v}};
  for (size_t next = 0; next < reached.size(); ++next) {
    const CellAddress cell = reached[next];
    for (const auto& [dh, dv] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      const int nh = cell.h + dh;
      const int nv = cell.v + dv;
      if (nh < 1 || nv < 1 || nh > grid.mapH || nv > grid.mapV) continue;
      if (grid.tilePlane[nh][nv] != tile || !seen.insert({nh, nv}).second) continue;
      reached.push_back({nh, nv});
    }
  }
  return reached;
}

std::string row(const std::string& text) {
  return text + std::string(kNoticeColumns - text.size(), ' ');
}

// The level the bytes hold, and what a paint with tile would have written into the listed cells.
LevelGrid painted(const std::vector<uint8_t>& before, const std::vector<CellAddress>& cells,
                  int tile) {
  LevelGrid grid;
  readLevelBytes(grid, before);
  for (const CellAddress& cell : cells) {
    if (tile < kFirstMonsterTile) {
      grid.tilePlane[cell.h][cell.v] = tile;
    } else if (const auto code = placementFor(tile)) {
      grid.objectPlane[cell.h][cell.v] = *code;
    }
  }
  return grid;
}

std::vector<CellAddress> block(int h1, int v1, int h2, int v2) {
  std::vector<CellAddress> cells;
  for (int v = v1; v <= v2; ++v) {
    for (int h = h1; h <= h2; ++h) cells.push_back({h, v});
  }
  return cells;
}

TEST_F(FillSession, CtrlBPaintsTheBlockBetweenTheCornersAsOneStep) {
  const int monster = kObjectSymbols[0].tile;
  const struct {
    const char* name;
    CellAddress corner1, corner2;
    int tile;
    std::vector<CellAddress> cells;  // what it paints in the 12 x 10 level
  } cases[] = {
      {"corners in order, a tile", {2, 3}, {5, 6}, 7, block(2, 3, 5, 6)},
      {"corners the other way round", {5, 6}, {2, 3}, 7, block(2, 3, 5, 6)},
      {"corners crosswise", {5, 3}, {2, 6}, 7, block(2, 3, 5, 6)},
      {"to the level's edge and beyond it", {10, 8}, {17, 19}, 7, block(10, 8, 12, 10)},
      {"a monster", {1, 1}, {3, 2}, monster, block(1, 1, 3, 2)},
      {"the door tile", {4, 4}, {4, 5}, kDoorOverlayTile, block(4, 4, 4, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel("1", 12, 10, 5);
    const FillRun run = fill(Shortcut::FillBlock, 3, 3, c.tile, c.corner1, c.corner2);
    ASSERT_GE(run.bytes.size(), 4u);
    EXPECT_EQ(run.bytes[1], levelFileBytes(painted(run.bytes[0], c.cells, c.tile)));
    EXPECT_EQ(run.stepsAfterFill, 1u);
    EXPECT_EQ(run.row62AfterFill, row("filled " + std::to_string(c.cells.size()) + " cells"));
    EXPECT_EQ(run.bytes[2], run.bytes[0]) << "undone, both planes as they were";
    EXPECT_EQ(run.bytes[3], run.bytes[1]) << "redone";
  }

  // The eraser clears the objects a monster fill placed.
  writeLevel("1", 12, 10, 5);
  const FillRun placed = fill(Shortcut::FillBlock, 3, 3, monster, {1, 1}, {3, 3});
  writeFile("LEVEL01.RVL", placed.bytes[1]);
  const FillRun erased = fill(Shortcut::FillBlock, 3, 3, kEraserTile, {2, 2}, {6, 6});
  EXPECT_EQ(erased.bytes[1],
            levelFileBytes(painted(placed.bytes[1], block(2, 2, 6, 6), kEraserTile)));
  EXPECT_EQ(erased.row62AfterFill, row("filled 4 cells")) << "only the cells that held one";
}

TEST_F(FillSession, CtrlFFloodsTheAreaOfOneTileUnderThePointer) {
  // A 12 x 10 level of tile 5 with a closed room of tile 6 walls around a floor of 5 at
  // columns 3 to 7, rows 3 to 6 (walls on its edge), and a one-cell island of tile 8.
  const auto rooms = [](LevelGrid& level) {
    for (int h = 3; h <= 7; ++h) {
      for (int v = 3; v <= 6; ++v) {
        level.tilePlane[h][v] = (h == 3 || h == 7 || v == 3 || v == 6) ? 6 : 5;
      }
    }
    level.tilePlane[10][2] = 8;
  };
  const struct {
    const char* name;
    CellAddress at;
    int tile;
    size_t cells;
  } cases[] = {
      {"the closed room's floor", {5, 4}, 9, 3 * 2},
      {"the open area, to the level's edge", {1, 1}, 9, 12 * 10 - 5 * 4 - 1},
      {"a one-cell area", {10, 2}, 9, 1},
      {"a monster on every cell of the floor", {5, 4}, kObjectSymbols[0].tile, 3 * 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel("1", 12, 10, 5);
    const FillRun run = fill(Shortcut::FloodArea, c.at.h, c.at.v, c.tile, {}, {}, rooms);
    LevelGrid before;
    readLevelBytes(before, run.bytes[0]);
    const std::vector<CellAddress> area = reachedByFlood(before, c.at.h, c.at.v);
    EXPECT_EQ(area.size(), c.cells);
    EXPECT_EQ(run.bytes[1], levelFileBytes(painted(run.bytes[0], area, c.tile)));
    EXPECT_EQ(run.stepsAfterFill, 1u);
    EXPECT_EQ(run.row62AfterFill,
              row("filled " + std::to_string(c.cells) + (c.cells == 1 ? " cell" : " cells")));
    EXPECT_EQ(run.bytes[2], run.bytes[0]);
    EXPECT_EQ(run.bytes[3], run.bytes[1]);
  }

  // The area's own tile changes nothing and leaves no step.
  writeLevel("1", 12, 10, 5);
  const FillRun same = fill(Shortcut::FloodArea, 1, 1, 5, {}, {}, rooms);
  EXPECT_EQ(same.bytes[1], same.bytes[0]);
  EXPECT_EQ(same.stepsAfterFill, 0u);
  EXPECT_EQ(same.row62AfterFill, row("filled 0 cells"));
}

// Cells that touch only at a corner are not joined: the flood steps up, down, left and right,
// never across a corner, both for an area of the tile and for the area around a diagonal line.
TEST_F(FillSession, CtrlFStopsWhereAreasTouchOnlyAtACorner) {
  const auto squaresCornerToCorner = [](LevelGrid& level) {
    for (const int corner : {2, 4}) {
      for (int h = corner; h <= corner + 1; ++h) {
        for (int v = corner; v <= corner + 1; ++v) level.tilePlane[h][v] = 7;
      }
    }
  };
  const auto diagonalWall = [](LevelGrid& level) {
    for (int d = 1; d <= 10; ++d) level.tilePlane[d][d] = 6;
  };
  const struct {
    const char* name;
    std::function<void(LevelGrid&)> shape;
    CellAddress at;
    size_t cells;
  } cases[] = {
      {"a square whose corner meets another's", squaresCornerToCorner, {2, 2}, 4},
      {"the other square", squaresCornerToCorner, {5, 5}, 4},
      {"above a diagonal wall", diagonalWall, {5, 2}, 65},
      {"below it", diagonalWall, {2, 5}, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel("1", 12, 10, 5);
    const FillRun run = fill(Shortcut::FloodArea, c.at.h, c.at.v, 9, {}, {}, c.shape);
    LevelGrid before;
    readLevelBytes(before, run.bytes[0]);
    const std::vector<CellAddress> area = reachedByFlood(before, c.at.h, c.at.v);
    ASSERT_EQ(area.size(), c.cells);
    EXPECT_EQ(run.bytes[1], levelFileBytes(painted(run.bytes[0], area, 9)));
    EXPECT_EQ(run.row62AfterFill, row("filled " + std::to_string(c.cells) + " cells"));
  }
}

// Ctrl+Shift+F replaces the tile under the pointer by the current one in the block, wherever it
// lies in it, connected or not, and nowhere outside it.
TEST_F(FillSession, CtrlShiftFReplacesOneTileThroughoutTheBlock) {
  // Tile 6 in a checkerboard over the level of tile 5.
  const auto checkered = [](LevelGrid& level) {
    for (int h = 1; h <= 12; ++h) {
      for (int v = 1; v <= 10; ++v) level.tilePlane[h][v] = (h + v) % 2 == 0 ? 6 : 5;
    }
  };
  writeLevel("1", 12, 10, 5);
  const FillRun run = fill(Shortcut::ReplaceInBlock, 2, 2, 9, {8, 7}, {2, 3}, checkered);
  LevelGrid before;
  readLevelBytes(before, run.bytes[0]);
  std::vector<CellAddress> sixes;
  for (const CellAddress& cell : block(2, 3, 8, 7)) {
    if (before.tilePlane[cell.h][cell.v] == 6) sixes.push_back(cell);
  }
  ASSERT_EQ(sixes.size(), 17u);
  EXPECT_EQ(run.bytes[1], levelFileBytes(painted(run.bytes[0], sixes, 9)));
  EXPECT_EQ(run.stepsAfterFill, 1u);
  EXPECT_EQ(run.row62AfterFill, row("filled 17 cells"));
  EXPECT_EQ(run.bytes[2], run.bytes[0]);
  EXPECT_EQ(run.bytes[3], run.bytes[1]);
}

// A corridor that winds down and up between walls with gaps at alternate ends, and a pocket
// reached only from its side: the flood follows it to its end and into the pocket.
TEST_F(FillSession, CtrlFFollowsAWindingCorridorToItsEnd) {
  const auto winding = [](LevelGrid& level) {
    for (const int wall : {3, 6, 9}) {
      for (int v = 1; v <= 10; ++v) {
        const bool gap = wall == 6 ? v == 1 : v == 10;
        level.tilePlane[wall][v] = gap ? 5 : 6;
      }
    }
    level.tilePlane[11][4] = 6;  // the pocket's lid: (12, 3..5) is reached from (11, 3) and (11, 5)
    level.tilePlane[12][2] = 6;
    level.tilePlane[12][6] = 6;
  };
  writeLevel("1", 12, 10, 5);
  const FillRun run = fill(Shortcut::FloodArea, 1, 1, 9, {}, {}, winding);
  LevelGrid before;
  readLevelBytes(before, run.bytes[0]);
  const std::vector<CellAddress> area = reachedByFlood(before, 1, 1);
  EXPECT_EQ(area.size(), size_t(12 * 10 - 3 * 9 - 3));
  EXPECT_EQ(run.bytes[1], levelFileBytes(painted(run.bytes[0], area, 9)));
  EXPECT_EQ(run.bytes[2], run.bytes[0]);
}

TEST_F(FillSession, AWholeLevelOf256By256FloodsAndUndoes) {
  writeLevel("1", 256, 256, 5);
  const FillRun run = fill(Shortcut::FloodArea, 7, 7, 9);
  LevelGrid after;
  readLevelBytes(after, run.bytes[1]);
  for (int h = 1; h <= 256; ++h) {
    for (int v = 1; v <= 256; ++v) ASSERT_EQ(after.tilePlane[h][v], 9) << h << ", " << v;
  }
  EXPECT_EQ(run.row62AfterFill, row("filled 65536 cells"));
  EXPECT_EQ(run.bytes[2], run.bytes[0]);
  EXPECT_EQ(run.bytes[3], run.bytes[1]);
}

// Outside the map view, or beyond the level's cells, a fill does nothing; the next edit takes a
// fill's notice away.
TEST_F(FillToolsTest, FillsElsewhereDoNothingAndTheNoticeGoesWithTheNextEdit) {
  writeLevel("1", 12, 10, 5);
  ScriptedPoll away = over(1, 1, {Shortcut::FillBlock, Shortcut::FloodArea});
  away.mouse = {500, 500, 0, 0};
  auto session = runScript({away, over(15, 15, {Shortcut::FloodArea}), holding({})});
  EXPECT_EQ(session->state->history.undoSteps(), 0u);
  EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns), row(""));

  ScriptedPoll paint = over(2, 2);
  paint.mouse.buttons = kLeftButton;
  session = runScript({over(1, 1, {Shortcut::FloodArea}), holding({}), paint, holding({})});
  EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns), row(""));
  EXPECT_EQ(session->state->history.undoSteps(), 1u) << "the flood; the paint changed nothing";
}

}  // namespace
}  // namespace brimstack
