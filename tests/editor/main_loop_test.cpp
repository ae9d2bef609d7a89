// The main loop on whole runs: the order of the dispatch tests, held input repeating, scrolling
// within the map, and keys typed while editing kept from the next prompt.
#include "editor/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "editor/level_prompts.h"
#include "editor/status_panel.h"
#include "level/door_code.h"
#include "level/level_commands.h"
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
// Map cells are 16 pixels apart, so adding 16 * n to either coordinate moves the pointer n cells
// on.
constexpr int kCellY = 30;
constexpr int kExitX = 720;
constexpr int kExitY = 520;

// One poll is one pass of the main loop, so input held down is the same poll repeated.
std::vector<ScriptedPoll> times(const ScriptedPoll& poll, int count) {
  return std::vector<ScriptedPoll>(static_cast<size_t>(count), poll);
}
// Strings stretches of held input together, so that a press, its hold and its release read in
// order.
std::vector<ScriptedPoll> join(std::initializer_list<std::vector<ScriptedPoll>> parts) {
  std::vector<ScriptedPoll> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(MainLoopTest, DispatchOrder) {
  writeLevel("1", 30, 30, 5);
  // Reads the cell back from the file and not from the grid, since the cases that use it are about
  // whether F5 wrote anything. The level starts full of tile 5 and painting puts tile 0, so 5
  // means not saved and 0 means saved.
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
         // The current tile is 0 at the start, so the 5 turning into 0 shows the painting. An
         // inspection would have set the edit cell, as the next case shows, so its staying at (0,
         // 0) shows that the right button was passed over.
         EXPECT_EQ(s.grid->tilePlane[2][1], 0);
         EXPECT_EQ(s.state->editCell, (CellAddress{0, 0}));
       }},
      {"right and digit 1 inspect, never mark",
       {at(kCellX, kCellY, kR, {scan::Digit1})},
       [](Session& s) {
         // Inspecting sets the edit cell and takes up the tile found there; the copy corner still
         // at (0, 0) shows that the digit was not acted on in the same poll.
         EXPECT_EQ(s.state->editCell, (CellAddress{2, 1}));
         EXPECT_EQ(s.state->copyRegion.corner1, (CellAddress{0, 0}));
         EXPECT_EQ(s.state->currentTile, 5);
       }},
      {"F10 while painting ends in the first poll after the release",
       join({times(at(kCellX, kCellY, kL, {scan::F10}), 3),
             {at(kCellX, kCellY, 0, {scan::F10})},
             times(holding({}), 2)}),
       [](Session& s) {
         // Three polls paint with F10 held and the fourth, with the button up, ends the run. The
         // two idle polls after it stay untaken, which is why the count is 4 and not 6.
         EXPECT_EQ(s.platform.exitStatus(), 0);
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
         // No exit status means the run stopped because its script ran out, not because the editor
         // was told to end; all three polls were taken.
         EXPECT_FALSE(s.platform.exitStatus().has_value());
         EXPECT_EQ(s.platform.pollsTaken(), 3);
       }},
      {"left click in the exit area ends",
       {at(kExitX, kExitY, kL), holding({})},
       [](Session& s) {
         // The idle poll behind the click is there to be left over: a count of 1 shows that the
         // loop ended at once.
         EXPECT_EQ(s.platform.exitStatus(), 0);
         EXPECT_EQ(s.platform.pollsTaken(), 1);
       }},
      {"keypad plus pages with the pointer outside the window",
       {[] {
         // The mouse reading keeps its default, so the key has to page without any help from the
         // pointer.
         ScriptedPoll outside;
         outside.heldKeys = {scan::KeypadPlus};
         return outside;
       }()},
       [](Session& s) { EXPECT_EQ(s.state->selectorFirst, 169); }},
      {"the wheel does nothing",
       {[] {
         // Sets the wheel field inside the mouse reading, which is separate from the poll's own
         // wheel steps that scroll the view. The cell under the pointer must keep its 5.
         ScriptedPoll wheel = at(kCellX, kCellY);
         wheel.mouse.wheel = 3;
         return wheel;
       }()},
       [](Session& s) { EXPECT_EQ(s.grid->tilePlane[2][1], 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since a case that saves leaves its painted cell in the file.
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
  // The view shows 20 cells, so its first column goes no higher than width - 19: 6 for 25 columns,
  // and 1 for 20, where nothing can scroll. The left arrow at column 1 stays there.
  for (const Case c :
       {Case{25, scan::Right, 10, 6}, Case{20, scan::Right, 3, 1}, Case{30, scan::Left, 2, 1}}) {
    writeLevel("1", c.width, 30);
    auto session = runScript(times(holding({c.key}), c.presses));
    EXPECT_EQ(session->state->ezoneX, c.expectedX) << c.width;
  }
  writeLevel("1", 30, 256);
  // 300 presses are more than the 236 steps from row 1 to the last first row, 256 - 19 = 237, so
  // the stop at the end is reached.
  auto tall = runScript(times(holding({scan::Down}), 300));
  EXPECT_EQ(tall->state->ezoneY, 237);
}

// The wheel over the map view scrolls a cell a notch, within the arrow keys' limits: turned away
// from the user, up; with Shift, or a sideways wheel, left and right. Elsewhere it does nothing.
TEST_F(MainLoopTest, WheelOverTheMapViewScrollsItAsTheArrowsDo) {
  // Fills the poll's wheel steps, sideways first: positive is right, then positive is up. Down
  // three and up one from row 1 thus gives 1 + 3 - 1 = 3.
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
         // The steps are real but the pointer is nowhere, so the view must not move: the wheel
         // counts only over the map view.
         ScriptedPoll poll = holding({});
         poll.mouse = kNoPointer;
         poll.wheel = {3, -3};
         return poll;
       }()},
       1,
       1},
  };
  // Once is enough here: scrolling changes the view and not the file. At 30 x 30 the furthest
  // first cell is 30 - 19 = 11, where the turn of 40 steps stops.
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
  // Up is held one poll longer than it takes to get back to the first tile: 26, 13, 0, and 0 again
  // instead of a negative number.
  platform.addPolls(at(700, 108, kL), 3);
  std::vector<int> firsts;
  platform.onPoll([&](int polls) {
    // The callback runs before each poll and once after the last, with the number taken so far.
    // From 2 on it sees the state after both Downs and then after each Up; the caption is checked
    // from 3 on, when Up has been handled at least once.
    if (polls < 2) return;
    firsts.push_back(state->selectorFirst);
    if (polls > 2) {
      EXPECT_EQ(textAt(platform.screen(), 51, 1, 19), "Tiles Screen UP    ");
    }
  });
  run();
  EXPECT_EQ(firsts, (std::vector<int>{26, 13, 0, 0}));
}

// Keys typed while editing (the copy corners' digits, letters, an Enter) were the map's: F9's and
// F8's prompts open empty and take only what is typed at them.
TEST_F(MainLoopTest, KeysTypedWhileEditingNeverReachALevelPrompt) {
  struct Case {
    const char* label;
    std::vector<int> typedWhileEditing;
    int key;
    std::string typedAtPrompt;
    std::string levelName;
    int mapH;
    int mapV;
  };
  // The typed answer of each case differs from the keys typed before it, so a leaked key would
  // show in the name or in the sizes.
  const Case cases[] = {
      {"1 and 2, then F9", {'1', '2'}, scan::F9, "3\r", "3", 30, 30},
      {"letters and Enter, then F9", {'a', 'b', typed::Enter}, scan::F9, "3\r", "3", 30, 30},
      {"a name and two sizes, then F8",
       {'9', typed::Enter, '5', typed::Enter, '5', typed::Enter},
       scan::F8,
       "7\r20\r15\r",
       "7",
       20,
       15},
      {"the queue full, then F8", std::vector<int>(20, '8'), scan::F8, "7\r20\r15\r", "7", 20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 30, 30);
    writeLevel("3", 30, 30, 5);
    std::vector<ScriptedPoll> polls;
    // The digits mark the copy corners as they are typed.
    for (const int code : c.typedWhileEditing) {
      // The same key is given twice over: held, which marks a corner, and typed, which goes into
      // the queue that a prompt might read. Only the digits 1 and 2 need the held part.
      ScriptedPoll tap = at(kCellX, kCellY, 0);
      if (code == '1' || code == '2') tap.heldKeys = {code == '1' ? scan::Digit1 : scan::Digit2};
      tap.typedKeys = {code};
      polls.push_back(tap);
    }
    // This poll types nothing, so the prompt opens with just the keys left from editing still
    // waiting.
    polls.push_back(holding({c.key}));
    auto session = std::make_unique<Session>();
    session->platform.typeAtPrompt("1\r");
    for (const ScriptedPoll& poll : polls) session->platform.addPoll(poll);
    session->platform.typeAtPrompt(c.typedAtPrompt);
    runEditor(session->platform, *session->state, *session->grid, *session->atlas);
    EXPECT_EQ(session->state->levelName, c.levelName);
    EXPECT_EQ(session->grid->mapH, c.mapH);
    EXPECT_EQ(session->grid->mapV, c.mapV);
    // Level 3 is full of tile 5, while a level made by F8 is empty inside its border, so this cell
    // tells which of the two commands ran.
    EXPECT_EQ(session->grid->tilePlane[3][3], c.key == scan::F9 ? 5 : 0);
    EXPECT_TRUE(session->platform.problems().empty());
    // Both digits were pressed over the same cell, so both corners are (2, 1), and loading the
    // next level does not reset them.
    if (c.typedWhileEditing[0] == '1') {
      EXPECT_EQ(session->state->copyRegion.corner1, (CellAddress{2, 1}));
      EXPECT_EQ(session->state->copyRegion.corner2, (CellAddress{2, 1}));
    }
  }
}

// After a 200 x 200 level full of tiles, monsters and doors, a new level (F8) or a smaller one
// (F9) holds nothing of it anywhere in either plane: only its own cells and border, and F5 saves
// exactly what a fresh editor saves for it.
TEST_F(MainLoopTest, NextLevelHoldsNothingOfTheLastOne) {
  LevelGrid full;
  full.mapH = 200;
  full.mapV = 200;
  full.header = buildHeader(200, 200);
  for (int h = 1; h <= 200; ++h) {
    for (int v = 1; v <= 200; ++v) {
      full.tilePlane[h][v] = 5;
      // Objects and door codes alternate like a chessboard, so no cell of either plane is zero.
      // The exit (3, 4) is within a door's reach, so the optional holds a code and may be
      // dereferenced.
      full.objectPlane[h][v] = (h + v) % 2 == 0 ? 6 : *doorCodeForExit(3, 4);
    }
  }
  ASSERT_TRUE(saveLevel(full, "1"));
  writeLevel("2", 30, 20, 0);
  struct Case {
    const char* label;
    int key;
    std::string typing;
    int mapH;
    int mapV;
  };
  const Case cases[] = {
      {"F8, 200 x 200", scan::F8, "8\r200\r200\r", 200, 200},
      {"F8, 256 x 256", scan::F8, "8\r256\r256\r", 256, 256},
      {"F8, 30 x 20", scan::F8, "8\r30\r20\r", 30, 20},
      {"F8, 1 x 1", scan::F8, "8\r1\r1\r", 1, 1},
      {"F9, a 30 x 20 level", scan::F9, "2\r", 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The file of the case before would otherwise still be there and could stand in for a save
    // that did not happen.
    std::filesystem::remove("LEVEL08.RVL");
    // The first answer loads the full level before the key makes or loads the next one, and the
    // last poll saves the result.
    auto session =
        runScript({holding({}), holding({c.key}), holding({scan::F5})}, "1\r" + c.typing);
    const LevelGrid& next = *session->grid;
    ASSERT_EQ(next.mapH, c.mapH);
    ASSERT_EQ(next.mapV, c.mapV);
    // The yardstick is a grid that never held another level, given the same size and filled by the
    // command matching the key.
    LevelGrid fresh;
    fresh.mapH = c.mapH;
    fresh.mapV = c.mapV;
    if (c.key == scan::F8) {
      newLevel(fresh);
    } else {
      loadLevel(fresh, "2");
    }
    // Covers the whole planes, index 0 and the cells beyond the level's size included: leftovers
    // there would not be seen in the level itself but could come out in a larger one.
    for (int h = 0; h < kPlaneSize; ++h) {
      for (int v = 0; v < kPlaneSize; ++v) {
        ASSERT_EQ(next.tilePlane[h][v], fresh.tilePlane[h][v]) << h << "," << v;
        ASSERT_EQ(next.objectPlane[h][v], 0) << h << "," << v;
      }
    }
    // In the F9 case F5 writes level 2, so there is no level 8 file to compare.
    if (c.key == scan::F8) {
      EXPECT_EQ(readFile("LEVEL08.RVL"), levelFileBytes(fresh));
    }
  }
}

// Choosing or making a level that has no file writes nothing, whatever is done with it before it
// is left (the unsaved work goes to the recovery store, never into the working folder).
TEST_F(MainLoopTest, LevelWithoutAFileIsNotWrittenUntilF5) {
  const ScriptedPoll paint = at(kCellX, kCellY, kL);
  const struct {
    const char* label;
    std::string typing;
    std::vector<ScriptedPoll> polls;
  } cases[] = {
      {"7 at start-up, then F10", "7\r", {holding({}), holding({scan::F10})}},
      {"Enter alone at start-up, then F9 to 1", "\r1\r", {holding({}), holding({scan::F9})}},
      {"F9 to 7, then F10", "1\r7\r", {holding({scan::F9}), holding({scan::F10})}},
      {"F8 as 7, painted, then F9 to 1",
       "1\r7\r20\r20\r1\r",
       {holding({scan::F8}), paint, holding({}), holding({scan::F9})}},
      {"F9 to 7, then Escape at F8",
       "1\r7\r\x1b",
       {holding({scan::F9}), holding({scan::F8}), holding({})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 20, 20, 5);
    runScript(c.polls, c.typing);
    // The whole folder is compared, so a file under any unexpected name fails the case as well.
    EXPECT_EQ(entries(), (std::vector<std::string>{"BKResources", "LEVEL01.RVL"}));
  }
}

// A save that works says so on row 62, the file's name and size within the row's 50 columns,
// until the next edit; one that cannot happen leaves row 62 alone and tells on row 60.
TEST_F(MainLoopTest, F5TellsWhatItSavedOnRow62) {
  // The whole name would need 12 + 40 + 4 + 10 = 66 columns. Cut to 25 letters, the notice is 12 +
  // 25 + 13 = 50, exactly the row.
  const std::string longName(40, 'n');
  // The text read from the screen includes the blanks up to the row's end, so the expected text
  // gets them too. It must not be longer than the row, or the unsigned count of blanks wraps
  // around.
  const auto padded = [](const std::string& text) {
    return text + std::string(kNoticeColumns - text.size(), ' ');
  };
  const struct {
    // The sizes are 36 + 4 * width * height: 3,636 bytes for 30 x 30 and 262,180 for 256 x 256. A
    // level chosen without a file has neither header nor cells, so it saves as 0 bytes.
    const char* label;
    std::string typing;
    std::vector<ScriptedPoll> polls;
    std::string row62;
    bool saved;
  } cases[] = {
      {"a 30 x 30 level", "1\r", {holding({scan::F5})}, "saved LEVEL01.RVL (3,636 bytes)", true},
      {"the largest level",
       "1\r8\r256\r256\r",
       {holding({scan::F8}), holding({scan::F5})},
       "saved LEVEL08.RVL (262,180 bytes)",
       true},
      {"a name without a file", "7\r", {holding({scan::F5})}, "saved LEVEL07.RVL (0 bytes)", true},
      {"a long name",
       longName + "\r",
       {holding({scan::F5})},
       "saved LEVEL0" + std::string(25, 'n') + "... (0 bytes)",
       true},
      {"held over three polls",
       "1\r",
       {holding({scan::F5}), holding({scan::F5}), holding({})},
       "saved LEVEL01.RVL (3,636 bytes)",
       true},
      {"then an edit", "1\r", {holding({scan::F5}), at(kCellX, kCellY, kL)}, "", true},
      {"a file that is a folder", "9\r", {holding({scan::F5})}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 30, 30, 5);
    // A folder under the file's name makes the save of level 9 fail. In later cases it is already
    // there, and creating it again changes nothing.
    std::filesystem::create_directory("LEVEL09.RVL");
    auto session = runScript(c.polls, c.typing);
    const Screen& screen = session->platform.screen();
    EXPECT_EQ(textAt(screen, kAdditionsNoticeRow, 1, kNoticeColumns), padded(c.row62));
    EXPECT_EQ(session->state->saveProblem.empty(), c.saved);
    // Holds for both outcomes: after a good save the problem is empty and its row must be blank.
    EXPECT_EQ(textAt(screen, kSaveProblemRow, 1, kNoticeColumns),
              padded(session->state->saveProblem));
    EXPECT_LE(c.row62.size(), size_t(kNoticeColumns));
  }
}

TEST_F(MainLoopTest, BlockCopiedInOneLevelPastesIntoTheNext) {
  writeLevel("1", 30, 30, 5);
  // The first answer is for start-up, the other three for F8, which comes between the copy and the
  // paste.
  platform.typeAtPrompt("1\r7\r30\r20\r");
  platform.addPoll(at(kCellX, kCellY, 0, {scan::Digit1}));            // corner1 (2, 1)
  platform.addPoll(at(kCellX + 16, kCellY + 16, 0, {scan::Digit2}));  // corner2 (3, 2)
  platform.addPoll(at(kCellX, kCellY, 0, {scan::Digit3}));            // copy 2 x 2 of tile 5
  platform.addPoll(holding({scan::F8}));
  // Five cells right and down of (2, 1) is (7, 6). The new level has no tile 5, so the pasted
  // block can only come from what was kept at the copy.
  platform.addPoll(at(kCellX + 16 * 5, kCellY + 16 * 5, 0, {scan::Digit4}));  // paste at (7, 6)
  run();
  EXPECT_EQ(grid->mapH, 30);
  EXPECT_EQ(grid->mapV, 20);
  EXPECT_EQ(state->editCell, (CellAddress{7, 6}));
  for (int h : {7, 8}) {
    for (int v : {6, 7}) EXPECT_EQ(grid->tilePlane[h][v], 5) << h << "," << v;
  }
  // The cell just right of the 2 x 2 block keeps its 0, so the paste is no wider than the copy.
  EXPECT_EQ(grid->tilePlane[9][6], 0);
}

}  // namespace
}  // namespace brimstack

namespace brimstack {
namespace {

// A headless platform that counts how often each key is asked for between two polls.
class KeyCountingPlatform : public HeadlessPlatform {
 public:
  // The mouse reading marks the start of a poll, so the counts begin again here. This relies on
  // the loop reading the mouse before it asks for that poll's keys.
  MouseReading getMouse() override {
    asked_.clear();
    return HeadlessPlatform::getMouse();
  }
  // A key not asked for yet counts from 0, as a map makes a missing entry zero. The highest count
  // is kept outside the map, so it outlives the clearing at each poll.
  bool keyDown(int scanCode) override {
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
  // Each poll sends the loop down a different path, such as painting, pasting, scrolling, saving
  // or a click in the selector, since a second reading of a key could hide in just one of them.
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
  // The fixture lends its state, grid and atlas, but the counting platform takes the place of the
  // fixture's own.
  runEditor(counting, *state, *grid, *atlas);
  EXPECT_EQ(counting.pollsTaken(), static_cast<int>(polls.size()));
  // Exactly 1 and not at most 1: a count of 0 would mean that no key went through keyDown and the
  // test had measured nothing.
  EXPECT_EQ(counting.mostAskedInAPoll(), 1);
}

}  // namespace
}  // namespace brimstack
