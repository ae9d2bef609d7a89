// The room tools in whole runs: Ctrl+C, Ctrl+X and Ctrl+V move a block with its objects and its
// doors' exits, clipped to the level, each edit one undo step; Ctrl+E resizes at the width and
// height prompts (Escape backs out) as one step that undo gives back byte for byte; F3 and
// Shift+F3 visit the matches of the current tile in rows, wrapping, with the mini-map's marks
// until the next edit. Each told on row 62.
#include "editor/room_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/level_bytes.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

constexpr int32_t kBat = 2;
// The tile that stands for a bat when searching: with it as the current tile, F3 looks for kBat in
// the object plane.
constexpr int kBatTile = 860;

// The code is dereferenced unchecked, so the exit must be one that has a code. For example,
// door(6, 6) is 6 * 256 + 6 = 1542.
DoorCode door(int h, int v) { return *doorCodeForExit(h, v); }

// Trailing blanks are cut so that a test can compare the bare message. On a blank row
// find_last_not_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string row62(const Screen& screen) {
  const std::string text = textAt(screen, kAdditionsNoticeRow, 1, kNoticeColumns);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The pointer over cell (h, v) of a view at (1, 1), these shortcuts pressed.
ScriptedPoll over(int h, int v, std::vector<Shortcut> shortcuts = {}) {
  ScriptedPoll poll;
  // These are screen positions worked out for a view at (1, 1); once the view has moved, the same
  // pixels lie over another cell.
  poll.mouse = {mapCellX(h), mapCellY(v), 0, 0};
  poll.shortcuts = std::move(shortcuts);
  return poll;
}

// An object code at a cell, used both for what a case expects and for what was read from the grid.
struct Cell {
  CellAddress at;
  int32_t object;
};

class RoomToolsTest : public EditorSessionTest {
 protected:
  // LEVEL01, bordered, with a room at (2, 3)..(6, 6): a door leading inside it, one leading
  // outside, a bat and a tile.
  static void writeRoomLevel(int width, int height) {
    // The size is set before newLevel, which builds the bordered level from it, and the contents
    // go in last.
    LevelGrid level;
    level.mapH = width;
    level.mapV = height;
    newLevel(level);
    // The exit (6, 6) is the room's far corner, so it still counts as inside and has to move along
    // with the block.
    level.objectPlane[3][4] = door(6, 6);
    level.objectPlane[4][4] = door(30, 20);
    level.objectPlane[5][6] = kBat;
    // This tile lies (2, 2) from the room's top left corner (2, 3), the offset at which the block
    // test looks for it after pasting.
    level.tilePlane[4][5] = 9;
    ASSERT_TRUE(saveLevel(level, "1"));
  }
};

// The objects in after are compared as they stood just after the paste, before the undo steps.
struct BlockCase {
  const char* what;
  Shortcut take;  // Ctrl+C or Ctrl+X
  int width;      // of the level
  CellAddress pasteAt;
  std::string told;  // after the paste
  std::vector<Cell> after;
};

// The script takes the block, pastes it, undoes twice and redoes twice. After a copy only the
// paste is an undo step, so the second undo and second redo find nothing to do and must leave the
// level alone.
TEST_F(RoomToolsTest, ABlockMovesWithItsObjectsAndDoorsAsOneUndoStepEach) {
  // The block (2, 3)..(6, 6) is 5 x 4 = 20 cells, and pasting at (12, 3) shifts it by (10, 0). The
  // inner door's exit goes from (6, 6) to (16, 6), while the exit (30, 20) lies outside the block
  // and stays. In the level 15 wide only columns 12 to 15 fit, 4 x 4 = 16 cells, and since (16, 6)
  // would be beyond the edge that door keeps (6, 6).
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
    // The level is written afresh for each case, before the session opens it by the name typed at
    // the prompt.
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
    // The callback gets the number of polls already taken, so call 0 comes before the first poll
    // and is used for setting up. Nothing is recorded then, which makes entry i of each list the
    // state after poll i, counted from 0.
    session.platform.onPoll([&](int taken) {
      if (taken == 0) {
        // The far corner comes first, so the tools have to sort the corners themselves.
        session.state->copyRegion = {{6, 6}, {2, 3}};  // in either order
        return;
      }
      bytes.push_back(plainBytes(levelFileBytes(*session.grid)));
      told.push_back(row62(session.platform.screen()));
      steps.push_back(session.state->history.undoSteps());
      // Three polls taken means the paste has just been done. The objects are read now because the
      // next poll undoes it.
      if (taken == 3) {
        for (const Cell& cell : c.after) {
          seen.push_back({cell.at, session.grid->objectPlane[cell.at.h][cell.at.v]});
        }
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    // The checks below index these lists up to 6, so a run that ended early has to stop here.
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
    // The paste adds one step to whatever the take left: 1 + 1 after a cut, 0 + 1 after a copy.
    EXPECT_EQ(steps[2], cut ? 2u : 1u);
    EXPECT_EQ(bytes[3], bytes[1]);  // the paste taken back
    EXPECT_EQ(bytes[4], bytes[0]);  // and the cut (a copy changed nothing)
    // Both redos together lead back to the state just after the paste.
    EXPECT_EQ(bytes[6], bytes[2]);
    EXPECT_EQ(bytes[1] != bytes[0], cut);
    // The run ends with the paste redone, so tile 9 from (4, 5) is at (14, 5), which also fits in
    // the level 15 wide.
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
  // The map view covers pixels 26 to 345, so x = 500 has no map cell under it.
  ScriptedPoll pasteOverTheSelector = at(500, 100);
  pasteOverTheSelector.shortcuts = {Shortcut::PasteRoom};
  const std::string pointAtTheLevel = "Ctrl+V: point at a cell of the level";
  // The level is 15 x 15. The corners (16, 16)..(20, 20) lie wholly beyond it and count as no
  // block at all, and (17, 3) is inside the view but outside the level.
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
    // A last poll without a command shows that the message on row 62 stays until something
    // replaces it.
    session.platform.addPoll(over(1, 1));
    std::vector<uint8_t> before;
    session.platform.onPoll([&](int taken) {
      if (taken != 0) return;
      session.state->copyRegion = c.corners;
      before = plainBytes(levelFileBytes(*session.grid));
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(levelFileBytes(*session.grid), before);
    EXPECT_EQ(session.state->history.undoSteps(), 0u);
    EXPECT_EQ(row62(session.platform.screen()), c.told);
  }
}

// LEVEL01 as 64 x 64 with a bat at (10, 11) and one at (60, 60), a door at (12, 12) leading to
// (50, 50) and one at (20, 20) leading to (30, 30); the same content in a level of another size,
// for the resize's expected bytes.
LevelGrid resizeLevelContent(int width, int height) {
  LevelGrid level;
  level.mapH = width;
  level.mapV = height;
  newLevel(level);
  const auto put = [&](int h, int v, int32_t object) {
    // What falls outside the smaller size is left out, as the resize should drop it: the bat at
    // (60, 60) is missing at 40 x 30. Doors are judged by their own cell, not by their exit, so
    // the one at (12, 12) stays even when (50, 50) is gone.
    if (h <= width && v <= height) level.objectPlane[h][v] = object;
  };
  put(10, 11, kBat);
  put(60, 60, kBat);
  put(12, 12, door(50, 50));
  put(20, 20, door(30, 30));
  return level;
}

TEST_F(RoomToolsTest, CtrlEResizesAtTheWidthAndHeightPromptsAsOneStepThatUndoGivesBackByteForByte) {
  {
    const LevelGrid level = resizeLevelContent(64, 64);
    ASSERT_TRUE(saveLevel(level, "1"));
  }
  // The expected bytes are built apart from the session, so comparing them with the first recorded
  // bytes also checks that loading changed nothing.
  const FileBytes original = levelFileBytes(resizeLevelContent(64, 64));
  struct Case {
    std::string typing;  // after the level's name
    int width, height;
    std::string told;
    CellAddress viewAfter;
  };
  // The view shows 20 x 20 cells, so its last start is the size less 19. From (45, 45) it stays
  // put at 96 x 64, as 64 - 19 = 45, but is pulled back to (21, 11) at 40 x 30. In the last case
  // 0, 300 and x are refused as widths before 50 is taken, and 257 is refused as a height before
  // 40. The door to (30, 30) still leads inside at 40 x 30, so only one door is reported.
  const Case cases[] = {
      {"96\r64\r", 96, 64, "now 96 x 64", {45, 45}},
      {"40\r30\r", 40, 30, "now 40 x 30: 1 object gone, 1 door leads out (Tab)", {21, 11}},
      {"0\r300\rx\r50\r257\r40\r",
       50,
       40,
       "now 50 x 40: 1 object gone, 1 door leads out (Tab)",
       {31, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typing);
    Session session;
    // All answers are queued at once: the first goes to the level's name, the rest wait for the
    // two resize prompts.
    session.platform.typeAtPrompt("1\r" + c.typing);
    for (const ScriptedPoll& poll :
         {over(1, 1), over(1, 1, {Shortcut::ResizeLevel}), over(1, 1, {Shortcut::NextDoor}),
          over(1, 1, {Shortcut::Undo}), over(1, 1, {Shortcut::Redo}), over(1, 1)}) {
      session.platform.addPoll(poll);
    }
    std::vector<std::vector<uint8_t>> bytes;
    std::string told;
    CellAddress view;
    session.platform.onPoll([&](int taken) {
      if (taken == 0) {
        // (45, 45) is the furthest start in a level of 64 x 64, so shrinking the level has to move
        // the view.
        session.state->ezoneX = 45;
        session.state->ezoneY = 45;
        return;
      }
      bytes.push_back(plainBytes(levelFileBytes(*session.grid)));
      // Two polls taken means the resize has just been done; message and view are read before Tab
      // is pressed.
      if (taken == 2) {
        told = row62(session.platform.screen());
        view = {session.state->ezoneX, session.state->ezoneY};
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    ASSERT_EQ(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], original);
    EXPECT_EQ(bytes[1], levelFileBytes(resizeLevelContent(c.width, c.height)));
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(view, c.viewAfter);
    // Tab visits the door that leads out of a smaller level.
    EXPECT_EQ(session.state->doorSelection.doorCell, (CellAddress{12, 12}));
    EXPECT_EQ(bytes[3], original);  // undone
    EXPECT_EQ(bytes[4], bytes[1]);  // redone
    // The redone resize is the one step in the history; the visit to the door added none.
    EXPECT_EQ(session.state->history.undoSteps(), 1u);
  }
}

TEST_F(RoomToolsTest, EscapeAtEitherResizePromptLeavesTheLevelAndTheScreenAsTheyWere) {
  writeLevel("1", 64, 64, 5);
  // The empty string puts Escape at the width prompt, and 50 with Enter puts it at the height
  // prompt.
  for (const std::string typed : {"", "50\r"}) {
    SCOPED_TRACE(typed);
    Session session;
    session.platform.typeAtPrompt("1\r" + typed);
    // The loop variable does not hide the other typed: before :: the language looks up only
    // namespaces and types.
    session.platform.typeKeyAtPrompt(typed::Escape);
    for (const ScriptedPoll& poll :
         {over(3, 3), over(3, 3, {Shortcut::ResizeLevel}), over(3, 3), over(3, 3)}) {
      session.platform.addPoll(poll);
    }
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> before;
    session.platform.onPoll([&](int taken) {
      const auto pixels = session.platform.screen().pixels();
      // Frames are kept from call 0 on, so frames[1] is the screen just before the resize is asked
      // for and frames[4] the one at the end.
      frames.emplace_back(pixels.begin(), pixels.end());
      if (taken == 1) before = plainBytes(levelFileBytes(*session.grid));
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(levelFileBytes(*session.grid), before);
    // In the second case 50 was already accepted as the width, yet it must not reach the level
    // without a height.
    EXPECT_EQ(session.grid->mapH, 64);
    EXPECT_EQ(session.state->history.undoSteps(), 0u);
    EXPECT_TRUE(frames[4] == frames[1]) << "the screen is drawn again as it was";
  }
  // Typing that runs out after a refused answer backs out too, rather than asking for ever.
  ScriptedPoll resize = holding({});
  resize.shortcuts = {Shortcut::ResizeLevel};
  // The 1 opens the level and the 0 is refused as a width, after which no typing is left.
  const auto session = runScript({resize, holding({})}, "1\r0\r");
  EXPECT_EQ(session->grid->mapH, 64);
  EXPECT_EQ(session->state->history.undoSteps(), 0u);
}

// LEVEL01, 100 x 100 and bordered: tile 5 in three cells, two bats, two doors.
void writeFindLevel() {
  LevelGrid level;
  level.mapH = 100;
  level.mapV = 100;
  newLevel(level);
  // In rows the order is (8, 3), (60, 3), (30, 40). That differs both from the order written here
  // and from a search column by column, which would visit (30, 40) second.
  for (const CellAddress cell : {CellAddress{30, 40}, {8, 3}, {60, 3}}) {
    level.tilePlane[cell.h][cell.v] = 5;
  }
  level.objectPlane[80][70] = kBat;
  level.objectPlane[5][3] = kBat;
  // This door has the smaller h but the larger v, so a search in rows comes to (70, 2) first.
  level.objectPlane[4][90] = door(10, 10);
  level.objectPlane[70][2] = door(10, 10);
  ASSERT_TRUE(saveLevel(level, "1"));
}

TEST_F(RoomToolsTest, F3AndShiftF3VisitTheMatchesInRowsWrappingAndCentreTheView) {
  writeFindLevel();
  struct Case {
    int tile;
    std::vector<Shortcut> presses;
    std::vector<CellAddress> visited;
    std::vector<std::string> told;
  };
  const Shortcut next = Shortcut::FindNext;
  const Shortcut back = Shortcut::FindPrevious;
  // The first F3 gives the first match and the first Shift+F3 the last one; stepping past either
  // end wraps round. Searching with the door tile finds doors by their object code. Where nothing
  // is found, or the tile places nothing, the edit cell stays at (0, 0).
  const Case cases[] = {
      {5,
       {next, next, next, next},
       {{8, 3}, {60, 3}, {30, 40}, {8, 3}},
       {"tile 5: 1/3 at (8, 3)", "tile 5: 2/3 at (60, 3)", "tile 5: 3/3 at (30, 40)",
        "tile 5: 1/3 at (8, 3)"}},
      {5, {back, back}, {{30, 40}, {60, 3}}, {"tile 5: 3/3 at (30, 40)", "tile 5: 2/3 at (60, 3)"}},
      {kBatTile,
       {next, next, next},
       {{5, 3}, {80, 70}, {5, 3}},
       {"tile 860: 1/2 at (5, 3)", "tile 860: 2/2 at (80, 70)", "tile 860: 1/2 at (5, 3)"}},
      {kDoorOverlayTile,
       {next, back, back},
       {{70, 2}, {4, 90}, {70, 2}},
       {"tile 878: 1/2 at (70, 2)", "tile 878: 2/2 at (4, 90)", "tile 878: 1/2 at (70, 2)"}},
      {6, {next}, {{0, 0}}, {"tile 6: none in this level"}},
      {kEraserTile, {back}, {{0, 0}}, {"tile 877: places nothing to find"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.front());
    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(over(1, 1));
    for (const Shortcut press : c.presses) session.platform.addPoll(over(1, 1, {press}));
    std::vector<CellAddress> visited;
    std::vector<std::string> told;
    std::vector<CellAddress> views;
    session.platform.onPoll([&](int taken) {
      if (taken == 0) return;
      // The tile to look for is chosen after the first poll, so the calls from 2 on record one
      // result for each key press.
      if (taken == 1) {
        session.state->currentTile = c.tile;
        return;
      }
      visited.push_back(session.state->editCell);
      told.push_back(row62(session.platform.screen()));
      views.push_back({session.state->ezoneX, session.state->ezoneY});
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(visited, c.visited);
    EXPECT_EQ(told, c.told);
    for (size_t i = 0; i < views.size(); ++i) {
      // A cell with h = 0 marks a search without a match, which has no view to centre.
      if (c.visited[i].h == 0) continue;
      // The match should sit 9 cells in from the view's top left, kept within 1 and 100 - 19 = 81.
      // For example, (30, 40) gives (21, 31), and (60, 3) gives (51, 1) as 3 - 9 is clamped.
      const CellAddress expected{std::clamp(c.visited[i].h - 9, 1, 81),
                                 std::clamp(c.visited[i].v - 9, 1, 81)};
      EXPECT_EQ(views[i], expected) << i;
    }
  }
}

TEST_F(RoomToolsTest, TheMiniMapMarksEveryMatchInAColourNoTileHasUntilAnEditOrAnotherCommand) {
  writeFindLevel();
  Session session;
  session.platform.typeAtPrompt("1\r");
  ScriptedPoll scroll = over(1, 1);
  scroll.heldKeys = {scan::Right};
  ScriptedPoll inspect = over(2, 2);
  inspect.mouse.buttons = kRightButton;
  ScriptedPoll paint = over(2, 2);
  paint.mouse.buttons = kLeftButton;
  // After each: the marks shown, kept over a scroll, gone with an inspect; back with F3, gone
  // with a paint.
  const std::vector<std::pair<ScriptedPoll, bool>> polls = {
      {over(1, 1, {Shortcut::FindNext}), true}, {scroll, true},
      {over(1, 1, {Shortcut::FindNext}), true}, {inspect, false},
      {over(1, 1, {Shortcut::FindNext}), true}, {paint, false},
      {over(1, 1, {Shortcut::FindNext}), true}, {over(1, 1, {Shortcut::Undo}), false},
  };
  session.platform.addPoll(over(1, 1));
  for (const auto& [poll, marked] : polls) session.platform.addPoll(poll);
  std::vector<std::vector<uint8_t>> colours;  // of the three matches' pixels, after each poll
  session.platform.onPoll([&](int taken) {
    if (taken == 1) session.state->currentTile = 5;
    // The first two calls come before any poll of the list, so colours[i] belongs to polls[i].
    if (taken < 2) return;
    const Screen& screen = session.platform.screen();
    std::vector<uint8_t> seen;
    for (const CellAddress cell : {CellAddress{8, 3}, {60, 3}, {30, 40}}) {
      // The mini-map draws one pixel for each cell, and cells count from 1, hence the - 1.
      seen.push_back(screen.pixel(layout::miniMapX + cell.h - 1, layout::miniMapY + cell.v - 1));
    }
    colours.push_back(seen);
    // Inspecting took tile 0 as the current tile: F3 looks for 5 again.
    session.state->currentTile = 5;
  });
  runEditor(session.platform, *session.state, *session.grid, *session.atlas);
  // The mark's colour is optional, so it must be known to be set before it is dereferenced.
  ASSERT_TRUE(session.state->rooms.markColour);
  const uint8_t mark = *session.state->rooms.markColour;
  const MiniMapColours& tileColours = session.state->miniMapColours;
  // If a tile, the objects or the doors shared this colour, a mark on the mini-map could not be
  // told from the map itself.
  EXPECT_EQ(std::count(tileColours.tile.begin(), tileColours.tile.end(), mark), 0);
  EXPECT_NE(mark, tileColours.object);
  EXPECT_NE(mark, tileColours.door);
  ASSERT_EQ(colours.size(), polls.size());
  for (size_t i = 0; i < polls.size(); ++i) {
    // Without marks the three pixels go back to the colour of tile 5, which lies in those cells.
    const uint8_t expected = polls[i].second ? mark : tileColours.tile[5];
    EXPECT_EQ(colours[i], std::vector<uint8_t>(3, expected)) << i;
  }
}

}  // namespace
}  // namespace brimstack
