// The main loop on whole runs: the order of the dispatch tests, held input repeating, scrolling
// within the map, and keys typed while editing reaching the next prompt.
#include "editor/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using MainLoopTest = EditorSessionTest;

constexpr int kL = kLeftButton;
constexpr int kR = kRightButton;
constexpr int kM = kMiddleButton;
// Pointer positions: inside view cell (1, 0), i.e. map cell (2, 1) at the start, and the exit icon.
constexpr int kCellX = 43;
// View cells are 16 pixels wide and start at 26. Column 1 therefore starts at 42, whose first
// pixel belongs to no cell, and 43 is the first that hits it.
constexpr int kCellY = 30;
constexpr int kExitX = 720;
constexpr int kExitY = 520;

// Repeating one poll is how a script holds a key or button down, since every poll states its
// complete input.
std::vector<ScriptedPoll> times(const ScriptedPoll& poll, int count) {
  return std::vector<ScriptedPoll>(static_cast<size_t>(count), poll);
}
std::vector<ScriptedPoll> join(std::initializer_list<std::vector<ScriptedPoll>> parts) {
  std::vector<ScriptedPoll> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(MainLoopTest, DispatchOrder) {
  writeLevel("1", 30, 30, 5);
  // Reads the level back from disk, not from the session's grid. A 5 means the painted cell was
  // not saved, and a 0 means it was.
  const auto savedTile = [] {
    LevelGrid saved;
    loadLevel(saved, "1");
    return saved.tilePlane[2][1];
  };
  struct Case {
    const char* name;
    std::vector<ScriptedPoll> polls;
    std::function<void(Session&)> check;
  };
  const Case cases[] = {
      {"left and right held in the map gate paint",
       {at(kCellX, kCellY, kL | kR)},
       [](Session& s) {
         // Left wins over right. Painting puts the initial tile 0 over the 5, while an inspection
         // would have moved the edit cell to (2, 1).
         EXPECT_EQ(s.grid->tilePlane[2][1], 0);
         EXPECT_EQ(s.state->editCell, (CellAddress{0, 0}));
       }},
      {"right and digit 1 inspect, never mark",
       {at(kCellX, kCellY, kR, {scan::Digit1})},
       [](Session& s) {
         EXPECT_EQ(s.state->editCell, (CellAddress{2, 1}));
         // The corner still has its starting value, so the digit did not act although its key was
         // down in the same poll.
         EXPECT_EQ(s.state->copyRegion.corner1, (CellAddress{0, 0}));
         EXPECT_EQ(s.state->currentTile, 5);
       }},
      {"F10 while painting ends in the first poll after the release",
       join({times(at(kCellX, kCellY, kL, {scan::F10}), 3),
             {at(kCellX, kCellY, 0, {scan::F10})},
             times(holding({}), 2)}),
       [](Session& s) {
         EXPECT_EQ(s.platform.exitStatus(), 0);
         // F10 is down in the first three polls too, but the held button takes them. The fourth
         // poll ends the run, and the last two are never read.
         EXPECT_EQ(s.platform.pollsTaken(), 4);
         EXPECT_EQ(s.grid->tilePlane[2][1], 0);
       }},
      {"an arrow held with F5 keeps the save back",
       join({{at(kCellX, kCellY, kL)}, times(holding({scan::Right, scan::F5}), 3)}),
       [&](Session&) { EXPECT_EQ(savedTile(), 5); }},
      {"F5 alone then saves",
       join({{at(kCellX, kCellY, kL)}, {holding({scan::Right, scan::F5})}, {holding({scan::F5})}}),
       [&](Session&) { EXPECT_EQ(savedTile(), 0); }},
      {"right or middle click in the exit area does nothing",
       {at(kExitX, kExitY, kR), at(kExitX, kExitY, kM), holding({})},
       [](Session& s) {
         // No exit status means the run stopped because the script was used up, not because the
         // editor was told to quit.
         EXPECT_FALSE(s.platform.exitStatus().has_value());
         EXPECT_EQ(s.platform.pollsTaken(), 3);
       }},
      {"left click in the exit area ends",
       {at(kExitX, kExitY, kL), holding({})},
       [](Session& s) {
         EXPECT_EQ(s.platform.exitStatus(), 0);
         EXPECT_EQ(s.platform.pollsTaken(), 1);
       }},
      {"keypad plus pages with the pointer outside the window",
       {[] {
         // This poll gives no pointer position, unlike those built with at(), so paging by key
         // must not depend on where the pointer is.
         ScriptedPoll outside;
         outside.heldKeys = {scan::KeypadPlus};
         return outside;
       }()},
       [](Session& s) { EXPECT_EQ(s.state->selectorFirst, 169); }},
      {"the wheel does nothing",
       {[] {
         ScriptedPoll wheel = at(kCellX, kCellY);
         // This is the wheel value inside the mouse reading. Scrolling is driven by the poll's own
         // wheel field, which the wheel test further down sets.
         wheel.mouse.wheel = 3;
         return wheel;
       }()},
       [](Session& s) { EXPECT_EQ(s.grid->tilePlane[2][1], 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level is written again for each case because the F5 case leaves a changed tile in the
    // file.
    writeLevel("1", 30, 30, 5);
    auto session = runScript(c.polls);
    c.check(*session);
  }
}

TEST_F(MainLoopTest, ScrollingStopsAtTheMapsEdge) {
  struct Case {
    int width;
    int key;
    int presses;
    int expectedX;
  };
  // The view shows 20 cells, so the last start is width - 20 + 1. A width of 25 stops at 6
  // although the key is held for 10 polls, a width of 20 cannot move from 1, and Left never goes
  // below 1.
  for (const Case c :
       {Case{25, scan::Right, 10, 6}, Case{20, scan::Right, 3, 1}, Case{30, scan::Left, 2, 1}}) {
    writeLevel("1", c.width, 30);
    auto session = runScript(times(holding({c.key}), c.presses));
    EXPECT_EQ(session->state->ezoneX, c.expectedX) << c.width;
  }
  writeLevel("1", 30, 256);
  auto tall = runScript(times(holding({scan::Down}), 300));
  // The same limit at the largest height: 256 - 20 + 1 = 237.
  EXPECT_EQ(tall->state->ezoneY, 237);
}

// The wheel over the map view scrolls a cell a notch, within the arrow keys' limits: turned away
// from the user, up; with Shift, or a sideways wheel, left and right. Elsewhere it does nothing.
TEST_F(MainLoopTest, WheelOverTheMapViewScrollsItAsTheArrowsDo) {
  // The first wheel number is sideways, positive to the right; the second is vertical, positive
  // for up, so {0, -3} moves the view three cells down.
  const auto turning = [](int x, int y, WheelSteps wheel, std::set<int> keys = {}) {
    ScriptedPoll poll = at(x, y, 0, std::move(keys));
    poll.wheel = wheel;
    return poll;
  };
  struct Case {
    const char* label;
    std::vector<ScriptedPoll> polls;
    int expectedX;
    int expectedY;
  };
  // Every run starts at (1, 1). Three down and one up give row 3, and 40 notches on a map 30 cells
  // wide stop at 30 - 20 + 1 = 11.
  const Case cases[] = {
      {"down three, up one",
       {turning(kCellX, kCellY, {0, -3}), turning(kCellX, kCellY, {0, 1})},
       1,
       3},
      {"sideways right two", {turning(kCellX, kCellY, {2, 0})}, 3, 1},
      {"Shift: down the wheel is right",
       {turning(kCellX, kCellY, {0, -4}, {scan::LeftShift})},
       5,
       1},
      {"past the edge", {turning(kCellX, kCellY, {40, -40})}, 11, 11},
      {"over the Tiles Selector", {turning(500, 100, {3, -3})}, 1, 1},
      {"no pointer",
       {[&] {
         // The wheel turns here as well, so the missing pointer alone has to keep the view still.
         ScriptedPoll poll = holding({});
         poll.mouse = kNoPointer;
         poll.wheel = {3, -3};
         return poll;
       }()},
       1,
       1},
  };
  // Once is enough, because scrolling does not change the file.
  writeLevel("1", 30, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto session = runScript(c.polls);
    EXPECT_EQ(session->state->ezoneX, c.expectedX);
    EXPECT_EQ(session->state->ezoneY, c.expectedY);
  }
}

TEST_F(MainLoopTest, HeldUpButtonPagesEachPollAndKeepsItsCaption) {
  writeLevel("1", 30, 30);
  platform.typeAtPrompt("1\r");
  for (int i = 0; i < 2; ++i) platform.addPoll(at(700, 258, kL));  // Down twice: 26
  platform.addPolls(at(700, 108, kL), 3);
  std::vector<int> firsts;
  platform.onPoll([&](int polls) {
    // The first two polls press Down and only prepare the position; recording starts from the
    // state they leave.
    if (polls < 2) return;
    firsts.push_back(state->selectorFirst);
    if (polls > 2) {
      // The text is compared over 19 columns including the trailing spaces, so the remains of a
      // longer caption would fail.
      EXPECT_EQ(textAt(platform.screen(), 51, 1, 19), "Tiles Screen UP    ");
    }
  });
  run();
  // Each poll with the button held moves 13 tiles back, from 26 to 13 to 0. The last poll stays at
  // 0 and does not go negative.
  EXPECT_EQ(firsts, (std::vector<int>{26, 13, 0, 0}));
}

TEST_F(MainLoopTest, KeysTypedWhileEditingOpenTheNextPrompt) {
  writeLevel("1", 30, 30);
  platform.typeAtPrompt("1\r\r");  // the second Enter answers F9's prompt
  for (int key : {scan::Digit1, scan::Digit2, scan::Digit3}) {
    ScriptedPoll tap = at(kCellX, kCellY, 0, {key});
    // Digit scan codes start at 2 for the 1 key, so '0' + 2 - 1 gives '1'. The tap is both a held
    // key, which the editor acts on, and a typed character, which waits for a prompt.
    tap.typedKeys = {'0' + key - 1};
    platform.addPoll(tap);
  }
  platform.addPoll(holding({scan::F9}));
  run();
  // The prompt takes the three waiting characters first and then the scripted Enter.
  EXPECT_EQ(state->levelName, "123");
  EXPECT_EQ(state->copyRegion.corner1, (CellAddress{2, 1}));
}

TEST_F(MainLoopTest, BlockCopiedInOneLevelPastesIntoTheNext) {
  writeLevel("1", 30, 30, 5);
  // The first answer opens level 1 at the start; the other three answer the prompts of F8, which
  // creates level 7 with 30 by 20 cells.
  platform.typeAtPrompt("1\r7\r30\r20\r");
  platform.addPoll(at(kCellX, kCellY, 0, {scan::Digit1}));            // corner1 (2, 1)
  platform.addPoll(at(kCellX + 16, kCellY + 16, 0, {scan::Digit2}));  // corner2 (3, 2)
  platform.addPoll(at(kCellX, kCellY, 0, {scan::Digit3}));            // copy 2 x 2 of tile 5
  platform.addPoll(holding({scan::F8}));
  platform.addPoll(at(kCellX + 16 * 5, kCellY + 16 * 5, 0, {scan::Digit4}));  // paste at (7, 6)
  run();
  EXPECT_EQ(grid->mapH, 30);
  EXPECT_EQ(grid->mapV, 20);
  // The copied block outlives the change of level. The target lies inside the border of the new
  // level, where tiles are 0, so each 5 found there comes from the paste.
  EXPECT_EQ(state->editCell, (CellAddress{7, 6}));
  for (int h : {7, 8}) {
    for (int v : {6, 7}) EXPECT_EQ(grid->tilePlane[h][v], 5) << h << "," << v;
  }
  EXPECT_EQ(grid->tilePlane[9][6], 0);
}

}  // namespace
}  // namespace brimstack

namespace brimstack {
namespace {

// A headless platform that counts how often each key is asked for between two polls.
class KeyCountingPlatform : public HeadlessPlatform {
 public:
  // Reading the mouse marks the start of a poll here, so the counts are cleared at this point. The
  // test relies on the main loop doing this before it asks for keys.
  MouseReading getMouse() override {
    asked_.clear();
    return HeadlessPlatform::getMouse();
  }
  bool keyDown(int scanCode) override {
    // The per-key count restarts with each poll, but the maximum is kept for the whole run, so one
    // repeated question in any poll stays visible.
    mostAskedInAPoll_ = std::max(mostAskedInAPoll_, ++asked_[scanCode]);
    return HeadlessPlatform::keyDown(scanCode);
  }
  int mostAskedInAPoll() const { return mostAskedInAPoll_; }

 private:
  std::map<int, int> asked_;
  int mostAskedInAPoll_ = 0;
};

// One snapshot a poll: whatever the poll holds, no key is asked for twice in it.
TEST_F(MainLoopTest, EachPollReadsEachKeyOnce) {
  writeLevel("1", 40, 40, 5);
  KeyCountingPlatform counting;
  counting.typeAtPrompt("1\r");
  const std::vector<ScriptedPoll> polls = {
      at(50, 50, kLeftButton),
      at(50, 50, 0, {scan::Digit4}),
      holding({scan::Right}),
      holding({scan::F5}),
      at(380, 560, 0, {scan::LeftShift}),
      at(500, 100, kLeftButton),
      holding({}),
  };
  for (const ScriptedPoll& poll : polls) counting.addPoll(poll);
  // The editor is started directly on the counting platform, with the fixture's state, grid and
  // atlas.
  runEditor(counting, *state, *grid, *atlas);
  EXPECT_EQ(counting.pollsTaken(), static_cast<int>(polls.size()));
  // Exactly 1 also proves that keys were asked for at all; a loop that bypassed keyDown would
  // leave 0.
  EXPECT_EQ(counting.mostAskedInAPoll(), 1);
}

}  // namespace
}  // namespace brimstack
