// Bad input the editor meets from outside and what it does with it, for the cases that the level,
// command and bitmap tests do not already show: no resource folder at all, answers that make no
// usable file name, sizes out of range at the prompts, and a level file made almost all of runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"

namespace brimstack {
namespace {

using BadInputTest = EditorSessionTest;

// Without "BKResources" every bitmap is refused: the blocks stay empty and draw nothing, the
// palette keeps its default colours, the paging buttons are their captions alone, and the editor
// still edits, saves and ends as usual.
TEST_F(BadInputTest, MissingResourceFolderStillEditsSavesAndEnds) {
  std::filesystem::remove_all("BKResources");  // the shared folder's link, or its copy
  auto session = runScript(
      {holding({scan::F8}), at(500, 100, kLeftButton),  // pick from the empty Tiles Selector
       at(43, 30, kLeftButton),                         // paint map cell (2, 1)
       holding({scan::Right}), holding({scan::F5}), holding({scan::F10})},
      "1\r2\r20\r15\r");
  const EditorState& editorState = *session->state;
  EXPECT_EQ(session->platform.exitStatus(), 0);
  EXPECT_EQ(session->platform.pollsTaken(), 6);
  EXPECT_EQ(session->platform.screen().palette(), defaultPalette());
  EXPECT_EQ(editorState.tileSheet.width(), 0);
  EXPECT_EQ(editorState.exitIconImage.width(), 0);
  EXPECT_EQ(editorState.upButtonImage.width(), 49);  // the caption on the blank window, captured
  // Level 1 has no file, and choosing it writes none; F5 wrote level 2.
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL02.RVL"}));
  LevelGrid saved;
  loadLevel(saved, "2");
  EXPECT_EQ(saved.mapH, 20);
  EXPECT_EQ(saved.mapV, 15);
  EXPECT_EQ(saved.tilePlane[2][1], editorState.currentTile);
  EXPECT_EQ(saved.tilePlane[3][1], kBorderTile);
}

// Answers the level prompt cannot take are asked again in their place: a name too long for a
// file name, and any character that is not printable ASCII (dropping it would open another
// level: "é7" is not 7). The size prompts do the same. No file is made, for a refused answer or
// for the name finally taken, which has none.
TEST_F(BadInputTest, AnswerThatIsNoUsableFileNameIsAskedAgain) {
  struct Case {
    const char* label;
    std::string typing;
  };
  const Case cases[] = {
      {"too long", std::string(300, 'n') + "\r2\r"},
      {"accented",
       "\xC3\xA9"
       "7\r2\r"},
      {"umlaut",
       "\xC3\x9C"
       "ber\r2\r"},
      {"at the size prompts", "2\r3\r2\xC3\xA9\r20\r\xE2\x82\xAC\r15\r"},
  };
  for (const Case& answer : cases) {
    SCOPED_TRACE(answer.label);
    std::filesystem::remove("LEVEL02.RVL");
    const bool creates = answer.label == std::string("at the size prompts");
    auto session = runScript(
        creates ? std::vector<ScriptedPoll>{holding({scan::F8})} : std::vector<ScriptedPoll>{},
        answer.typing);
    EXPECT_EQ(session->state->levelName, creates ? "3" : "2");
    EXPECT_EQ(entries(), (std::vector<std::string>{"BKResources"}));
    if (creates) {
      EXPECT_EQ(session->grid->mapH, 20);
      EXPECT_EQ(session->grid->mapV, 15);
    }
  }
}

// The longest names a file name allows load and save: the save's temporary file has a short
// name of its own.
TEST_F(BadInputTest, LongestFileNameLoadsAndSaves) {
  const std::string name(kMaxFileNameBytes - levelFileName("").size(), 'n');
  writeLevel(name, 4, 3, 9);
  auto session = runScript({at(43, 30, kLeftButton), holding({scan::F5})}, name + "\r");
  EXPECT_EQ(session->state->saveProblem, "");
  EXPECT_TRUE(session->platform.problems().empty());
  LevelGrid saved;
  loadLevel(saved, name);
  EXPECT_EQ(saved.mapH, 4);
  EXPECT_EQ(saved.tilePlane[2][1], session->state->currentTile);
  EXPECT_EQ(saved.tilePlane[1][1], 9);
}

// Sizes below 0 or above 256 are asked again at the same prompt; the next size in range is taken.
TEST_F(BadInputTest, WidthOrHeightOutOfRangeIsAskedAgain) {
  auto session = runScript({holding({scan::F8})}, "1\r7\r-5\r300\r20\r300\r-5\r15\r");
  EXPECT_EQ(session->grid->mapH, 20);
  EXPECT_EQ(session->grid->mapV, 15);
  EXPECT_EQ(session->state->levelName, "7");
}

// Four run records of 65535 cells fill a whole 256 x 256 level, both planes, from 24 bytes; the
// editor shows it, scrolls to its far corner, and saves it back as plain cells.
TEST_F(BadInputTest, LevelMadeOfRunRecordsLoadsWholeAndSavesPlain) {
  std::vector<uint8_t> file = buildHeader(kMaxLevelSize, kMaxLevelSize);
  for (const uint8_t value : std::vector<uint8_t>{40, 41, 42, 43}) {
    file.insert(file.end(), {254, 254, 255, 255, value, 0});
  }
  writeFile("LEVEL01.RVL", file);
  std::vector<ScriptedPoll> polls(240, holding({scan::Right}));
  polls.insert(polls.end(), 240, holding({scan::Down}));
  polls.push_back(holding({scan::F5}));
  auto session = runScript(polls);
  const LevelGrid& level = *session->grid;
  EXPECT_EQ(level.mapH, kMaxLevelSize);
  EXPECT_EQ(session->state->ezoneX, kMaxLevelSize - 19);
  EXPECT_EQ(session->state->ezoneY, kMaxLevelSize - 19);
  EXPECT_EQ(level.tilePlane[1][1], 40);
  EXPECT_EQ(level.tilePlane[255][256], 40);
  EXPECT_EQ(level.tilePlane[256][256], 41);  // the second run starts in the tile plane's last cell
  EXPECT_EQ(level.objectPlane[1][1], 41);
  EXPECT_EQ(level.objectPlane[254][256], 41);
  EXPECT_EQ(level.objectPlane[255][256], 42);
  EXPECT_EQ(level.objectPlane[256][256], 42);
  EXPECT_EQ(readFile("LEVEL01.RVL").size(), kHeaderSize + 4u * kMaxLevelSize * kMaxLevelSize);
}

}  // namespace
}  // namespace brimstack
