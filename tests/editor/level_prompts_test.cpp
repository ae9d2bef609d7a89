// The choose, create and save commands: which prompts they ask where, which file they load or
// write, and the answers they refuse. Scripted prompts first, then the headless platform.
#include "editor/level_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "editor/platform_prompts.h"
#include "level/level_file.h"
#include "platform/headless/headless_platform.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

// Answers the prompts from two lists and logs every call; an exhausted list answers as an empty
// line would.
class ScriptedPrompts : public LevelPrompts {
 public:
  // Names and numbers wait in separate queues, so the lists alone don't fix the order in which the
  // two kinds of prompt come; the shared log does.
  ScriptedPrompts(std::deque<std::string> lines, std::deque<int> numbers)
      : lines_(std::move(lines)), numbers_(std::move(numbers)) {}

  void locate(int row, int column) override {
    log.push_back("locate " + std::to_string(row) + " " + std::to_string(column));
  }
  // The call is logged before the list is looked at, so a prompt asked once too often still shows
  // in the log. The empty answer given then is a name chooseLevel takes, which ends the asking
  // instead of looping.
  std::string inputLine(std::string_view prompt) override {
    log.push_back("line " + std::string(prompt));
    if (lines_.empty()) return {};
    std::string line = lines_.front();
    lines_.pop_front();
    return line;
  }
  // With no numbers left the answer is 0, a size createLevel accepts, so a test with too few
  // numbers fails on its log or its sizes and doesn't hang.
  int inputNumber(std::string_view prompt) override {
    log.push_back("number " + std::string(prompt));
    if (numbers_.empty()) return 0;
    const int number = numbers_.front();
    numbers_.pop_front();
    return number;
  }

  std::vector<std::string> log;

 private:
  std::deque<std::string> lines_;
  std::deque<int> numbers_;
};

// What one asking leaves in the log: the cursor is placed, then the question is put. A refused
// answer repeats the whole pair, which is how the tests see that the question comes again in the
// same place.
const std::vector<std::string> kAskName = {"locate 40 40", "line Choice number level 1-9"};
const std::vector<std::string> kAskWidth = {"locate 41 40", "number X="};
const std::vector<std::string> kAskHeight = {"locate 42 40", "number Y="};

// Strings the expected askings together in order, so a refused answer is written by naming its
// pair again.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

using LevelCommandsTest = LevelFolderTest;

TEST_F(LevelCommandsTest, ChooseLevelAsksForTheNameAndLoadsItsFile) {
  // Width and height differ, and the marked cell is (3, 4), so a load that swapped columns and
  // rows would fail. The planes are indexed column first, from 1.
  LevelGrid level;
  level.mapH = 20;
  level.mapV = 15;
  level.header = buildHeader(20, 15);
  level.tilePlane[3][4] = 44;
  ASSERT_TRUE(saveLevel(level, "3"));

  LevelGrid grid;
  // Starts with another name to show that the answer replaces it.
  std::string levelName = "old";
  ScriptedPrompts prompts({"3"}, {});
  chooseLevel(grid, levelName, prompts);
  EXPECT_EQ(prompts.log, kAskName);
  EXPECT_EQ(levelName, "3");
  EXPECT_EQ(grid.mapH, 20);
  EXPECT_EQ(grid.mapV, 15);
  EXPECT_EQ(grid.tilePlane[3][4], 44);
}

// A name without a file gives the empty level and writes nothing; the save writes its file.
TEST_F(LevelCommandsTest, AnyOtherNameIsTakenAsTyped) {
  // A trailing dot or space is kept: the file name goes on to ".RVL".
  for (const std::string name : {"", "12", "x y", "..", "x.", "x "}) {
    LevelGrid grid;
    std::string levelName;
    ScriptedPrompts prompts({name}, {});
    chooseLevel(grid, levelName, prompts);
    EXPECT_EQ(levelName, name);
    EXPECT_EQ(prompts.log, kAskName);
    EXPECT_EQ(grid.mapH, 0);
    EXPECT_EQ(grid.mapV, 0);
    // Checked before the save, since the save below creates this very file, even for a level of
    // size 0 x 0.
    EXPECT_FALSE(std::filesystem::exists(levelFileName(name))) << levelFileName(name);
    ASSERT_TRUE(saveCommand(grid, levelName)) << levelFileName(name);
    EXPECT_TRUE(std::filesystem::exists(levelFileName(name))) << levelFileName(name);
  }
}

TEST_F(LevelCommandsTest, NameThatIsNoPlainFileNameIsAskedAgainInItsPlace) {
  // The string with the zero byte is given its length of 3; without it the constructor would stop
  // at the zero and leave "a", a name that is taken.
  for (const std::string& bad :
       {std::string("a/b"), std::string("..\\x"), std::string("a\tb"), std::string("a\0b", 3),
        std::string("\x1b"), std::string("\x7f")}) {
    LevelGrid grid;
    std::string levelName;
    // The bad name comes twice, so a second refusal is covered too: two refusals and the good name
    // make three askings.
    ScriptedPrompts prompts({bad, bad, "7"}, {});
    chooseLevel(grid, levelName, prompts);
    EXPECT_EQ(levelName, "7");
    EXPECT_EQ(prompts.log, joined({kAskName, kAskName, kAskName}));
  }
  EXPECT_TRUE(entries().empty());
}

// The path separators are refused on every system, < > : " | ? * where the system refuses them
// in file names (Windows, where ":" would write a stream of another file); the rest of printable
// ASCII is taken. The two Windows rules hold together or not at all.
TEST_F(LevelCommandsTest, NameWithWhatTheSystemRefusesInFileNamesIsAskedAgain) {
  // Asks the code itself which rules hold here, so the same table serves both kinds of system.
  const bool windowsRules = isReservedInFileNames(':');
  EXPECT_EQ(isDroppedAtEndOfFileNames('.'), windowsRules);
  EXPECT_EQ(isDroppedAtEndOfFileNames(' '), windowsRules);
  EXPECT_FALSE(isDroppedAtEndOfFileNames('L'));
  const struct {
    char c;
    bool reserved;
  } cases[] = {
      {'/', true},         {'\\', true},        {'<', windowsRules}, {'>', windowsRules},
      {':', windowsRules}, {'"', windowsRules}, {'|', windowsRules}, {'?', windowsRules},
      {'*', windowsRules}, {'.', false},        {' ', false},        {'-', false},
      {'_', false},        {'~', false},        {'#', false},        {'a', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isReservedInFileNames(c.c), c.reserved) << c.c;
    // The character stands in the middle of the name, so the rule for dots and spaces at the end
    // of a file name plays no part in the result.
    const std::string name = std::string("a") + c.c + "b";
    LevelGrid grid;
    std::string levelName;
    ScriptedPrompts prompts({name, "7"}, {});
    chooseLevel(grid, levelName, prompts);
    // A refused name falls through to the next answer, "7"; a name that is taken leaves "7" unused
    // in its queue.
    EXPECT_EQ(levelName, c.reserved ? "7" : name);
    EXPECT_EQ(prompts.log, c.reserved ? joined({kAskName, kAskName}) : kAskName) << name;
    // The name taken gives a file the system keeps under that name.
    ASSERT_TRUE(saveCommand(grid, levelName)) << levelFileName(levelName);
    EXPECT_TRUE(std::filesystem::exists(levelFileName(levelName))) << levelFileName(levelName);
  }
  // The two separators are refused everywhere, so level 7 is written at least twice, to one file:
  // hence the one added below. Under the Windows rules 7 of the 16 characters are taken and 8
  // files remain; otherwise 14 are taken and 15 remain.
  const auto taken =
      std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return !c.reserved; });
  EXPECT_EQ(entries().size(), static_cast<size_t>(taken) + 1)
      << "only the names taken and level 7 have files";
}

TEST_F(LevelCommandsTest, CreateLevelMakesABorderedLevelInMemoryOnly) {
  std::filesystem::create_directory("keep");  // an existing level 7 would be left alone too
  LevelGrid grid;
  std::string levelName;
  ScriptedPrompts prompts({"7"}, {30, 20});
  createLevel(grid, levelName, prompts);
  EXPECT_EQ(prompts.log, joined({kAskName, kAskWidth, kAskHeight}));
  EXPECT_EQ(levelName, "7");
  EXPECT_EQ(grid.mapH, 30);
  EXPECT_EQ(grid.mapV, 20);
  EXPECT_EQ(grid.header, buildHeader(30, 20));
  // The border is two cells thick, so column 29 of 30 still belongs to it and (3, 3) is the first
  // cell inside.
  EXPECT_EQ(grid.tilePlane[29][10], kBorderTile);
  EXPECT_EQ(grid.tilePlane[3][3], 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"keep"}));

  saveCommand(grid, levelName);
  const std::vector<uint8_t> file = readFile("LEVEL07.RVL");
  // The file is a 36-byte header and four bytes a cell, two for each plane: 36 + 4 * 30 * 20 =
  // 2436.
  ASSERT_EQ(file.size(), 2436u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 36), buildHeader(30, 20));
}

TEST_F(LevelCommandsTest, SizeOutsideThePlanesIsAskedAgainInItsPlace) {
  LevelGrid grid;
  std::string levelName;
  // Both ends of the range 0 to 256 are taken. The width is asked four times (257, -1 and 100000
  // refused, 0 taken) and the height twice (-5 refused, 256 taken).
  ScriptedPrompts prompts({"7"}, {257, -1, 100000, 0, -5, 256});
  createLevel(grid, levelName, prompts);
  EXPECT_EQ(prompts.log,
            joined({kAskName, kAskWidth, kAskWidth, kAskWidth, kAskWidth, kAskHeight, kAskHeight}));
  EXPECT_EQ(grid.mapH, 0);
  EXPECT_EQ(grid.mapV, 256);
}

TEST_F(LevelCommandsTest, SaveKeepsARefusedFileUntilALevelIsLoadedOrCreated) {
  std::vector<uint8_t> oversized = buildHeader(10, 10);
  // Byte 5 is the high byte of the width, so 1 adds 256 to the 10 already there, past the 256
  // columns a plane can hold. The 400 bytes that follow would fit the 10 x 10 level the header
  // first described.
  oversized[5] = 1;  // 266 wide
  oversized.insert(oversized.end(), 400, 3);
  writeFile("LEVEL01.RVL", oversized);
  LevelGrid good;
  good.mapH = 4;
  good.mapV = 4;
  good.header = buildHeader(4, 4);
  ASSERT_TRUE(saveLevel(good, "2"));

  LevelGrid grid;
  std::string levelName;
  // One script serves three commands: "1" and "2" answer the two choices, the last "1" and both
  // fives answer the creation.
  ScriptedPrompts prompts({"1", "2", "1"}, {5, 5});
  chooseLevel(grid, levelName, prompts);
  // The flag lives in the grid and makes the save leave the file alone, so the bytes on disk must
  // still be the refused ones.
  EXPECT_TRUE(grid.fileRefused);
  saveCommand(grid, levelName);
  EXPECT_EQ(readFile("LEVEL01.RVL"), oversized);

  chooseLevel(grid, levelName, prompts);  // a good level: saving works again
  EXPECT_FALSE(grid.fileRefused);
  grid.tilePlane[2][2] = 9;
  saveCommand(grid, levelName);
  // The cells follow the header at two bytes each, low byte first. In a level 4 wide, cell (2, 2)
  // has index 4 + 1 = 5, so its tile starts 10 bytes in.
  EXPECT_EQ(readFile("LEVEL02.RVL")[36 + 2 * 5], 9);

  createLevel(grid, levelName, prompts);  // level 1 again, made anew: F5 replaces the file
  saveCommand(grid, levelName);
  EXPECT_EQ(readFile("LEVEL01.RVL").size(), 36u + 4u * 25u);
}

TEST_F(LevelCommandsTest, NewLevelAfterALoadedLevelHoldsNothingOfIt) {
  LevelGrid loaded;
  loaded.mapH = 200;
  loaded.mapV = 200;
  loaded.header = buildHeader(200, 200);
  // No cell of the loaded level is zero in either plane, so whatever the new level fails to clear
  // shows up below.
  for (int h = 1; h <= 200; ++h) {
    loaded.tilePlane[h].fill(5);
    loaded.objectPlane[h].fill(6);
  }
  ASSERT_TRUE(saveLevel(loaded, "1"));

  LevelGrid grid;
  std::string levelName;
  // The new level has the same size as the loaded one, so each cell checked held a tile 5 and an
  // object 6 before.
  ScriptedPrompts prompts({"1", "2"}, {200, 200});
  chooseLevel(grid, levelName, prompts);
  createLevel(grid, levelName, prompts);
  for (int h = 1; h <= 200; ++h) {
    for (int v = 1; v <= 200; ++v) {
      const bool border = h <= 2 || h >= 199 || v <= 2 || v >= 199;
      ASSERT_EQ(grid.tilePlane[h][v], border ? kBorderTile : 0) << h << "," << v;
      ASSERT_EQ(grid.objectPlane[h][v], 0) << h << "," << v;
    }
  }
}

// The whole frame after the commands, against a screen that shows only the expected prompt lines.
std::string firstDifference(const Screen& actual, const Screen& expected) {
  // Goes row by row from the top left and names the first pixel that differs; the empty string
  // means the frames are equal. Comparing against "" thus puts the place in the failure message.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

// Looks for the text colour in one 8 x 8 character cell. It keeps the frame comparison honest: two
// blank screens would be equal as well.
bool cellHasText(const Screen& screen, int left, int top) {
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (screen.pixel(x, y) == kTextColour) return true;
    }
  }
  return false;
}

// Draws the lines on a new screen with no line ending after them, so the picture holds the text
// and nothing else.
Screen screenWithLines(std::initializer_list<std::pair<int, std::string>> lines) {
  Screen screen;
  for (const auto& [row, text] : lines) {
    screen.locate(row, kPromptColumn);
    screen.printText(text, Ending::None);
  }
  return screen;
}

TEST_F(LevelCommandsTest, PromptsShowOnTheScreenAtRows40To42Column40) {
  HeadlessPlatform platform;
  platform.openScreen(kScreenWidth, kScreenHeight, 8);
  // One answer for each prompt, in the order asked: name, width, height.
  platform.typeAtPrompt("7\r30\r20\r");
  PlatformPrompts prompts(platform);
  LevelGrid grid;
  std::string levelName;
  createLevel(grid, levelName, prompts);
  EXPECT_EQ(levelName, "7");
  EXPECT_EQ(grid.mapH, 30);
  EXPECT_EQ(grid.mapV, 20);
  // The typed answer is echoed right behind its prompt, so "1-9" followed by 7 reads "1-97".
  const Screen expected =
      screenWithLines({{40, "Choice number level 1-97"}, {41, "X=30"}, {42, "Y=20"}});
  // Rows and columns count from 1 in cells of 8 pixels: row and column 40 start at 39 * 8 = 312,
  // row 42 at 41 * 8 = 328.
  EXPECT_TRUE(cellHasText(expected, 312, 312));  // the C of the level prompt
  EXPECT_TRUE(cellHasText(expected, 312, 328));  // the Y of the height prompt
  EXPECT_EQ(firstDifference(platform.screen(), expected), "");
}

TEST_F(LevelCommandsTest, RefusedAnswersLeaveNoTraceOnTheScreen) {
  HeadlessPlatform platform;
  platform.openScreen(kScreenWidth, kScreenHeight, 8);
  // The refused answer is longer than the good one, so an echo merely written over would leave
  // "/b" behind the 3.
  platform.typeAtPrompt("a/b\r3\r");
  PlatformPrompts prompts(platform);
  LevelGrid grid;
  std::string levelName;
  chooseLevel(grid, levelName, prompts);
  EXPECT_EQ(levelName, "3");
  EXPECT_EQ(firstDifference(platform.screen(), screenWithLines({{40, "Choice number level 1-93"}})),
            "");

  // The first command's prompt line is still on the screen and has to go before the next frame is
  // compared. Here 3000 is refused; typing 30 over it without wiping it would still read "X=3000".
  platform.screen().clearScreen();
  platform.typeAtPrompt("4\r3000\r30\r20\r");
  createLevel(grid, levelName, prompts);
  EXPECT_EQ(grid.mapH, 30);
  EXPECT_EQ(firstDifference(
                platform.screen(),
                screenWithLines({{40, "Choice number level 1-94"}, {41, "X=30"}, {42, "Y=20"}})),
            "");
}

}  // namespace
}  // namespace brimstack
