// Seeing the whole level in whole runs: clicks and drags in the mini-map move the view within the
// arrow keys' limits, Tab and Shift+Tab visit the doors in order and tell their problems, F2's
// links overlay draws over the map view and leaves it as it was when off, and a chosen level
// tells how many of its doors need a look; a middle click links the visited door.
#include "editor/level_overview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/mini_map.h"
#include "editor/status_panel.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

struct DoorAt {
  CellAddress door;
  CellAddress exit;
};

class LevelOverviewTest : public EditorSessionTest {
 protected:
  // Saves LEVEL01 of this size, bordered, with these doors.
  static void writeLevelWithDoors(int width, int height, const std::vector<DoorAt>& doors) {
    LevelGrid level;
    level.mapH = width;
    level.mapV = height;
    level.header = buildHeader(width, height);
    addBorder(level);
    for (const DoorAt& d : doors) {
      level.objectPlane[d.door.h][d.door.v] = *doorCodeForExit(d.exit.h, d.exit.v);
    }
    ASSERT_TRUE(saveLevel(level, "1"));
  }
};

ScriptedPoll withShortcuts(std::vector<Shortcut> shortcuts) {
  ScriptedPoll poll;
  poll.mouse = {380, 560, 0, 0};
  poll.shortcuts = std::move(shortcuts);
  return poll;
}

ScriptedPoll inMiniMap(int px, int py, int buttons = kLeftButton) {
  ScriptedPoll poll;
  poll.mouse = {layout::miniMapX + px, layout::miniMapY + py, 0, buttons};
  return poll;
}

std::string row62(const Screen& screen) {
  const std::string text = textAt(screen, kAdditionsNoticeRow, 1, kNoticeColumns);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(LevelOverviewTest, AClickOrDragInTheMiniMapCentresTheViewWithinTheScrollingLimits) {
  writeLevel("1", 256, 256);
  struct Case {
    ScriptedPoll poll;
    int ezoneX, ezoneY;
  };
  const Case cases[] = {
      {inMiniMap(127, 127), 237, 237},  // the far corner, as far as scrolling goes
      {inMiniMap(0, 0), 1, 1},
      {inMiniMap(64, 10), 120, 12},    // cell (129, 21) near the middle of the view
      {inMiniMap(200, 64), 237, 120},  // beside the picture: its nearest cell
      {inMiniMap(64, 64, 0), 1, 1},    // no button: nothing moves
      {inMiniMap(64, 64, kRightButton), 1, 1},
  };
  for (const Case& c : cases) {
    auto session = runScript({c.poll, withShortcuts({})});
    EXPECT_EQ(session->state->ezoneX, c.ezoneX) << c.poll.mouse.x << "," << c.poll.mouse.y;
    EXPECT_EQ(session->state->ezoneY, c.ezoneY) << c.poll.mouse.x << "," << c.poll.mouse.y;
  }
  // A drag follows the pointer, poll by poll.
  auto dragged = runScript({inMiniMap(10, 10), inMiniMap(40, 10), inMiniMap(40, 90)});
  EXPECT_EQ(dragged->state->ezoneX, 72);
  EXPECT_EQ(dragged->state->ezoneY, 172);
}

TEST_F(LevelOverviewTest, TheMiniMapFollowsEditsAndScrolls) {
  writeLevel("1", 64, 64, 5);
  Session session;
  session.platform.typeAtPrompt("1\r");
  ScriptedPoll paint;
  paint.mouse = {mapCellX(3), mapCellY(3), 0, kLeftButton};
  session.platform.addPoll(paint);
  session.platform.addPoll(withShortcuts({}));
  session.platform.addPoll(inMiniMap(127, 127));
  session.platform.addPoll(withShortcuts({}));
  std::vector<uint8_t> cellColour;
  std::vector<uint8_t> outlineCorner;
  session.platform.onPoll([&](int taken) {
    if (taken == 0) session.state->currentTile = 9;
    const Screen& screen = session.platform.screen();
    cellColour.push_back(screen.pixel(layout::miniMapX + 5, layout::miniMapY + 5));
    outlineCorner.push_back(screen.pixel(layout::miniMapX + 127, layout::miniMapY + 127));
  });
  runEditor(session.platform, *session.state, *session.grid, *session.atlas);
  const MiniMapColours& colours = session.state->miniMapColours;
  ASSERT_EQ(cellColour.size(), 5u);
  EXPECT_EQ(cellColour[0], colours.tile[5]);
  EXPECT_EQ(cellColour[2], colours.tile[9]);  // the cell painted in the poll before
  EXPECT_NE(outlineCorner[2], colours.viewOutline);
  EXPECT_EQ(outlineCorner[4], colours.viewOutline);  // the view moved to the far corner
}

// A paste of a 20 x 20 block near the view's corner writes cells beyond the view; the mini-map
// shows them too.
TEST_F(LevelOverviewTest, TheMiniMapFollowsAPasteThatReachesBeyondTheView) {
  writeLevel("1", 64, 64, 5);
  Session session;
  session.platform.typeAtPrompt("1\r");
  const auto key = [](int h, int v, int scanCode) {
    ScriptedPoll poll;
    poll.mouse = {mapCellX(h), mapCellY(v), 0, 0};
    poll.heldKeys = {scanCode};
    return poll;
  };
  for (const ScriptedPoll& poll : {key(1, 1, scan::Digit1), key(20, 20, scan::Digit2),
                                   key(1, 1, scan::Digit3), key(15, 15, scan::Digit4)}) {
    session.platform.addPoll(poll);
    session.platform.addPoll(withShortcuts({}));
  }
  session.platform.onPoll([&](int taken) {
    if (taken != 0) return;
    for (int h = 1; h <= 20; ++h) {
      for (int v = 1; v <= 20; ++v) session.grid->tilePlane[h][v] = 9;
    }
  });
  runEditor(session.platform, *session.state, *session.grid, *session.atlas);
  ASSERT_EQ(session.grid->tilePlane[30][30], 9);
  const Screen& screen = session.platform.screen();
  const MiniMapColours& colours = session.state->miniMapColours;
  ASSERT_NE(colours.tile[9], colours.tile[5]);
  EXPECT_EQ(screen.pixel(layout::miniMapX + 58, layout::miniMapY + 58), colours.tile[9]);
  EXPECT_EQ(screen.pixel(layout::miniMapX + 70, layout::miniMapY + 70), colours.tile[5]);
}

TEST_F(LevelOverviewTest, TabVisitsEveryDoorInRowsAndShiftTabGoesBackBothWrapping) {
  // In visiting order: row 3 (columns 4 and 40), row 30, row 60.
  writeLevelWithDoors(64, 64,
                      {{{40, 3}, {10, 10}},
                       {{7, 60}, {7, 60}},
                       {{4, 3}, {1, 1}},
                       {{50, 30}, {40, 3}},
                       {{33, 30}, {2, 20}}});
  const std::vector<Shortcut> presses = {
      Shortcut::NextDoor, Shortcut::NextDoor, Shortcut::NextDoor,     Shortcut::NextDoor,
      Shortcut::NextDoor, Shortcut::NextDoor, Shortcut::PreviousDoor, Shortcut::PreviousDoor};
  const std::vector<CellAddress> visited = {{4, 3},  {40, 3}, {33, 30}, {50, 30},
                                            {7, 60}, {4, 3},  {7, 60},  {50, 30}};
  const std::vector<std::string> told = {
      "1/5 door (4, 3): exit never set (still 1, 1)",
      "2/5 door (40, 3) to (10, 10)",
      "3/5 door (33, 30): exit on the border tile",
      "4/5 door (50, 30): exit is another door",
      "5/5 door (7, 60): exit is the door itself",
      "1/5 door (4, 3): exit never set (still 1, 1)",
      "5/5 door (7, 60): exit is the door itself",
      "4/5 door (50, 30): exit is another door",
  };
  Session session;
  session.platform.typeAtPrompt("1\r");
  for (const Shortcut press : presses) session.platform.addPoll(withShortcuts({press}));
  session.platform.addPoll(withShortcuts({}));
  std::vector<CellAddress> doors;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> views;
  session.platform.onPoll([&](int taken) {
    if (taken == 0) {
      session.state->currentTile = 123;
      rows.push_back(row62(session.platform.screen()));
      return;
    }
    doors.push_back(session.state->doorSelection.doorCell);
    rows.push_back(row62(session.platform.screen()));
    views.push_back({session.state->ezoneX, session.state->ezoneY});
    EXPECT_EQ(session.state->doorSelection.exitCell,
              exitCellOf(session.grid->objectPlane[doors.back().h][doors.back().v]));
  });
  runEditor(session.platform, *session.state, *session.grid, *session.atlas);
  EXPECT_EQ(rows.front(), "4 doors need a look (Tab visits doors)");
  ASSERT_EQ(doors.size(), presses.size() + 1);
  for (size_t i = 0; i < presses.size(); ++i) {
    EXPECT_EQ(doors[i], visited[i]) << i;
    EXPECT_EQ(rows[i + 1], told[i]) << i;
  }
  // The view is centred on the door as far as scrolling allows; the current tile is kept.
  EXPECT_EQ(views[0], (std::pair{1, 1}));
  EXPECT_EQ(views[1], (std::pair{31, 1}));
  EXPECT_EQ(views[2], (std::pair{24, 21}));
  EXPECT_EQ(views[4], (std::pair{1, 45}));
  EXPECT_EQ(session.state->currentTile, 123);
  EXPECT_EQ(session.state->editCell, (CellAddress{50, 30}));
}

TEST_F(LevelOverviewTest, TabInALevelWithoutDoorsSaysSoAndASoundLevelTellsNothing) {
  writeLevelWithDoors(30, 30, {{{5, 5}, {10, 10}}});
  auto sound = runScript({withShortcuts({})});
  EXPECT_EQ(row62(sound->platform.screen()), "");
  writeLevel("1", 30, 30);
  auto none = runScript({withShortcuts({Shortcut::NextDoor}), withShortcuts({})});
  EXPECT_EQ(row62(none->platform.screen()), "no doors in this level");
  EXPECT_EQ(none->state->doorSelection.doorCell, (CellAddress{}));
}

TEST_F(LevelOverviewTest, AnInspectedDoorThatNeedsALookIsTold) {
  writeLevelWithDoors(30, 30, {{{5, 5}, {1, 1}}, {{6, 6}, {10, 10}}});
  ScriptedPoll inspectSound;
  inspectSound.mouse = {mapCellX(6), mapCellY(6), 0, kRightButton};
  ScriptedPoll inspectUnlinked = inspectSound;
  inspectUnlinked.mouse.x = mapCellX(5);
  inspectUnlinked.mouse.y = mapCellY(5);
  auto sound = runScript({inspectSound, withShortcuts({})});
  EXPECT_EQ(row62(sound->platform.screen()), "1 door needs a look (Tab visits doors)");
  auto unlinked = runScript({inspectUnlinked, withShortcuts({})});
  EXPECT_EQ(row62(unlinked->platform.screen()), "door (5, 5): exit never set (still 1, 1)");
}

// A middle click links the selected door to the cell clicked, as far as a door's code reaches:
// an exit beyond column 127 or row 255 leaves the door and its exit mark as they were and says
// why; a link that is made says so, in place of the door's old notice, and is one undo step.
// With no door selected the click goes to cell (0, 0), which no level holds.
TEST_F(LevelOverviewTest, AMiddleClickLinksTheDoorWithinTheExitsACodeHolds) {
  // Tab centres the view on the door at (127, 250): columns 118..137, rows 237..256.
  const CellAddress door{127, 250};
  writeLevelWithDoors(256, 256, {{door, {1, 1}}});
  const auto inView = [](int h, int v, int buttons) {
    ScriptedPoll poll;
    poll.mouse = {mapCellX(h - 117), mapCellY(v - 236), 0, buttons};
    return poll;
  };
  ScriptedPoll undo = withShortcuts({});
  undo.shortcuts = {Shortcut::Undo};
  struct Case {
    const char* name;
    std::vector<ScriptedPoll> polls;
    std::optional<DoorCode> code;  // the door's code after the run
    CellAddress exitMark;
    const char* told;
  };
  const DoorCode unlinked = kNewDoorCode;
  const Case cases[] = {
      {"the last column",
       {withShortcuts({Shortcut::NextDoor}), inView(127, 240, kMiddleButton)},
       doorCodeForExit(127, 240),
       {127, 240},
       "door (127, 250) now leads to (127, 240)"},
      {"one column beyond",
       {withShortcuts({Shortcut::NextDoor}), inView(128, 240, kMiddleButton)},
       unlinked,
       {1, 1},
       "exit (128, 240) refused: doors reach (127, 255)"},
      {"the last row",
       {withShortcuts({Shortcut::NextDoor}), inView(120, 255, kMiddleButton)},
       doorCodeForExit(120, 255),
       {120, 255},
       "door (127, 250) now leads to (120, 255)"},
      {"one row beyond",
       {withShortcuts({Shortcut::NextDoor}), inView(120, 256, kMiddleButton)},
       unlinked,
       {1, 1},
       "exit (120, 256) refused: doors reach (127, 255)"},
      {"a refusal after a link keeps the link",
       {withShortcuts({Shortcut::NextDoor}), inView(120, 240, kMiddleButton), withShortcuts({}),
        inView(137, 256, kMiddleButton)},
       doorCodeForExit(120, 240),
       {120, 240},
       "exit (137, 256) refused: doors reach (127, 255)"},
      {"a link undone",
       {withShortcuts({Shortcut::NextDoor}), inView(120, 240, kMiddleButton), withShortcuts({}),
        undo},
       unlinked,
       {1, 1},
       "door (127, 250) now leads to (120, 240)"},
      {"no door selected",
       {at(mapCellX(5), mapCellY(7), kMiddleButton)},
       unlinked,
       {5, 7},
       "no door selected: right-click one or press Tab"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedPoll> polls = c.polls;
    polls.push_back(withShortcuts({}));
    auto run = runScript(polls);
    EXPECT_EQ(run->grid->objectPlane[door.h][door.v], c.code) << c.name;
    EXPECT_EQ(run->state->doorSelection.exitCell, c.exitMark) << c.name;
    EXPECT_EQ(row62(run->platform.screen()), c.told) << c.name;
    EXPECT_LE(std::string(c.told).size(), size_t(kNoticeColumns)) << c.name;
    // Nothing else of the level changed; without a door the exit went into cell (0, 0) alone.
    int doors = 0;
    for (int h = 1; h <= 256; ++h) {
      for (int v = 1; v <= 256; ++v) doors += run->grid->objectPlane[h][v] != kNoObject;
    }
    EXPECT_EQ(doors, 1) << c.name;
    const bool selected = c.name != std::string("no door selected");
    EXPECT_EQ(run->grid->objectPlane[0][0], selected ? kNoObject : exitWordFor(5, 7)) << c.name;
  }
}

// The screen after a run, and the colour the links are drawn in.
struct Frame {
  std::vector<uint8_t> pixels;
  uint8_t linkColour = 0;
};

TEST_F(LevelOverviewTest, F2DrawsTheLinksOverTheMapViewAndOffLeavesEveryPixelAsItWas) {
  // A door at (5, 5) to (15, 5) in view; one at (3, 10) to (60, 10), whose line leaves the view.
  writeLevelWithDoors(64, 64, {{{5, 5}, {15, 5}}, {{3, 10}, {60, 10}}});
  const auto frameAfter = [&](std::vector<ScriptedPoll> polls) {
    auto session = runScript(polls);
    Frame frame;
    const auto pixels = session->platform.screen().pixels();
    frame.pixels.assign(pixels.begin(), pixels.end());
    frame.linkColour = session->state->miniMapColours.door;
    return frame;
  };
  const Frame plain = frameAfter({withShortcuts({}), withShortcuts({})});
  const Frame shown = frameAfter({withShortcuts({Shortcut::ToggleLinks}), withShortcuts({})});
  const Frame hidden = frameAfter({withShortcuts({Shortcut::ToggleLinks}),
                                   withShortcuts({Shortcut::ToggleLinks}), withShortcuts({})});
  EXPECT_EQ(hidden.pixels, plain.pixels);
  const auto at = [](const Frame& frame, int x, int y) {
    return frame.pixels[size_t(y) * kScreenWidth + size_t(x)];
  };
  // Row 5's centre runs from (5, 5)'s centre to (15, 5)'s; row 10's to the view's right edge.
  for (int x = mapCellX(5); x <= mapCellX(15); ++x)
    EXPECT_EQ(at(shown, x, mapCellY(5)), shown.linkColour);
  for (int x = mapCellX(3); x <= layout::mapCellsArea.right - 1; ++x) {
    EXPECT_EQ(at(shown, x, mapCellY(10)), shown.linkColour) << x;
  }
  // Nothing beyond the view's cells changed but the mini-map's area.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inView = layout::mapCellsArea.contains(x, y) ||
                          (x == layout::mapCellsArea.left || y == layout::mapCellsArea.top);
      const bool inMiniMap = x >= layout::miniMapAreaLeft && x <= layout::miniMapAreaRight &&
                             y >= layout::miniMapAreaTop && y <= layout::miniMapAreaBottom;
      if (!inView && !inMiniMap) {
        ASSERT_EQ(at(shown, x, y), at(plain, x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace brimstack
