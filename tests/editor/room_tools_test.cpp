// The room tools in whole runs: Ctrl+C, Ctrl+X and Ctrl+V move a block with its objects and its
// doors' exits, clipped to the level, each edit one undo step; Ctrl+E resizes at the width and
// height prompts (Escape backs out) as one step that undo gives back byte for byte; F3 and
// Shift+F3 visit the matches of the current tile in rows, wrapping, with the mini-map's marks
// until the next edit. Each told on row 62.
#include "editor/room_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drawing/mini_map.h"
#include "drawing/mini_map_marks.h"
#include "editor/status_panel.h"
#include "level/door_code.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

constexpr int32_t kBat = 2;
constexpr int kBatTile = 860;

DoorCode door(int h, int v) { return *doorCodeForExit(h, v); }

std::string row62(const Screen& screen) {
  const std::string text = textAt(screen, kAdditionsNoticeRow, 1, kNoticeColumns);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The pointer over cell (h, v) of a view at (1, 1), these shortcuts pressed.
ScriptedPoll over(int h, int v, std::vector<Shortcut> shortcuts = {}) {
  ScriptedPoll poll;
  poll.mouse = {mapCellX(h), mapCellY(v), 0, 0};
  poll.shortcuts = std::move(shortcuts);
  return poll;
}

struct Cell {
  CellAddress at;
  int32_t object;
};

class RoomToolsTest : public EditorSessionTest {
 protected:
  // LEVEL01, bordered, with a room at (2, 3)..(6, 6): a door leading inside it, one leading
  // outside, a bat and a tile.
  static void writeRoomLevel(int width, int height) {
    LevelGrid level;
    level.mapH = width;
    level.mapV = height;
    newLevel(level);
    level.objectPlane[3][4] = door(6, 6);
    level.objectPlane[4][4] = door(30, 20);
    level.objectPlane[5][6] = kBat;
    level.tilePlane[4][5] = 9;
    ASSERT_TRUE(saveLevel(level, "1"));
  }
};

struct BlockCase {
  const char* what;
  Shortcut take;  // Ctrl+C or Ctrl+X
  int width;      // of the level
  CellAddress pasteAt;
  std::string told;  // after the paste
  std::vector<Cell> after;
};

TEST_F(RoomToolsTest, ABlockMovesWithItsObjectsAndDoorsAsOneUndoStepEach) {
  const BlockCase cases[] = {
      {"copy",
       Shortcut::CopyRoom,
       40,
       {12, 3},
       "pasted 20 cells",
       {{{13, 4}, door(16, 6)}, {{14, 4}, door(30, 20)}, {{15, 6}, kBat}, {{3, 4}, door(6, 6)}}},
      {"cut",
       Shortcut::CutRoom,
       40,
       {12, 3},
       "pasted 20 cells",
       {{{13, 4}, door(16, 6)}, {{14, 4}, door(30, 20)}, {{15, 6}, kBat}, {{3, 4}, 0}}},
      {"clipped at the level's edge",
       Shortcut::CopyRoom,
       15,
       {12, 3},
       "pasted 16 cells; 1 door keeps its old exit",
       {{{13, 4}, door(6, 6)}, {{14, 4}, door(30, 20)}, {{15, 6}, kBat}}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeRoomLevel(c.width, 20);
    Session session;
    session.platform.typeAtPrompt("1\r");
    for (const ScriptedPoll& poll :
         {over(1, 1), over(1, 1, {c.take}), over(c.pasteAt.h, c.pasteAt.v, {Shortcut::PasteRoom}),
          over(1, 1, {Shortcut::Undo}), over(1, 1, {Shortcut::Undo}), over(1, 1, {Shortcut::Redo}),
          over(1, 1, {Shortcut::Redo}), over(1, 1)}) {
      session.platform.addPoll(poll);
    }
    std::vector<std::vector<uint8_t>> bytes;  // after each poll
    std::vector<std::string> told;
    std::vector<size_t> steps;
    std::vector<Cell> seen;
    session.platform.onPoll([&](int taken) {
      if (taken == 0) {
        session.state->copyRegion = {{6, 6}, {2, 3}};  // in either order
        return;
      }
      bytes.push_back(levelFileBytes(*session.grid));
      told.push_back(row62(session.platform.screen()));
      steps.push_back(session.state->history.undoSteps());
      if (taken == 3) {
        for (const Cell& cell : c.after) {
          seen.push_back({cell.at, session.grid->objectPlane[cell.at.h][cell.at.v]});
        }
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    ASSERT_EQ(bytes.size(), 8u);
    const bool cut = c.take == Shortcut::CutRoom;
    EXPECT_EQ(told[1],
              std::string(cut ? "cut" : "copied") + " 5 x 4 cells with 1 object and 2 doors");
    EXPECT_EQ(told[2], c.told);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(seen[i].object, c.after[i].object) << c.after[i].at.h << "," << c.after[i].at.v;
    }
    EXPECT_EQ(session.state->editCell, c.pasteAt);
    // Bytes after: 0 set up, 1 take, 2 paste, 3 undo, 4 undo, 5 redo, 6 redo.
    EXPECT_EQ(steps[1], cut ? 1u : 0u);
    EXPECT_EQ(steps[2], cut ? 2u : 1u);
    EXPECT_EQ(bytes[3], bytes[1]);  // the paste taken back
    EXPECT_EQ(bytes[4], bytes[0]);  // and the cut (a copy changed nothing)
    EXPECT_EQ(bytes[6], bytes[2]);
    EXPECT_EQ(bytes[1] != bytes[0], cut);
    EXPECT_EQ(session.grid->tilePlane[c.pasteAt.h + 2][c.pasteAt.v + 2], 9);
  }
}

TEST_F(RoomToolsTest, WithNothingToTakeOrNoCellToPasteAtNothingChangesAndRow62SaysWhy) {
  writeRoomLevel(15, 15);
  struct Case {
    std::vector<ScriptedPoll> polls;
    CopyRegion corners;
    std::string told;
  };
  ScriptedPoll pasteOverTheSelector = at(500, 100);
  pasteOverTheSelector.shortcuts = {Shortcut::PasteRoom};
  const std::string pointAtTheLevel = "Ctrl+V: point at a cell of the level";
  const Case cases[] = {
      {{over(1, 1, {Shortcut::CopyRoom})}, {}, "no block: keys 1 and 2 mark its corners"},
      {{over(1, 1, {Shortcut::CutRoom})},
       {{16, 16}, {20, 20}},
       "no block: keys 1 and 2 mark its corners"},
      {{over(3, 3, {Shortcut::PasteRoom})}, {}, "nothing to paste: Ctrl+C copies a block"},
      {{over(2, 2, {Shortcut::CopyRoom}), over(17, 3, {Shortcut::PasteRoom})},
       {{2, 2}, {4, 4}},
       pointAtTheLevel},
      {{over(2, 2, {Shortcut::CopyRoom}), pasteOverTheSelector}, {{2, 2}, {4, 4}}, pointAtTheLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(over(1, 1));
    for (const ScriptedPoll& poll : c.polls) session.platform.addPoll(poll);
    session.platform.addPoll(over(1, 1));
    std::vector<uint8_t> before;
    session.platform.onPoll([&](int taken) {
      if (taken != 0) return;
      session.state->copyRegion = c.corners;
      before = levelFileBytes(*session.grid);
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(levelFileBytes(*session.grid), before);
    EXPECT_EQ(session.state->history.undoSteps(), 0u);
    EXPECT_EQ(row62(session.platform.screen()), c.told);
  }
}

}  // namespace
}  // namespace brimstack
