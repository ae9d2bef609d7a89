// Files that are not what their names claim, in every place the editor reads or writes one: a
// resource bitmap, a level at load, a level at F5. Each kind is made by the test in its own
// folder; nothing outside it is touched, and device nodes are made there only when running as
// root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "editor/status_panel.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/image_block.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

enum class Kind {
  Regular,
  Folder,
  Fifo,
  LinkInside,
  LinkOutside,
  DanglingLink,
  Device,
  NoPermission
};

// What each place does with one kind of file.
struct KindCase {
  const char* label;
  Kind kind;
  const char* bitmapReason;  // empty: the bitmap loads
  bool levelLoads;           // the level's cells come in
  bool levelKept;            // the load marks the file as someone's, not to be saved over
  const char* saveReason;    // F5 after F8 made a level of that name; empty: it saves
};

// Printed by name, so that every run gives the tests the same names.
void PrintTo(const KindCase& kindCase, std::ostream* out) { *out << kindCase.label; }

const KindCase kKinds[] = {
    {"Regular", Kind::Regular, "", true, false, ""},
    {"Folder", Kind::Folder, "it is a folder", false, true, "it is a folder"},
    {"Fifo", Kind::Fifo, "not a regular file (a FIFO)", false, true, "not a regular file (a FIFO)"},
    {"LinkInside", Kind::LinkInside, "", true, false, ""},
    {"LinkOutside", Kind::LinkOutside, "", true, false, "a link out of the folder"},
    {"DanglingLink", Kind::DanglingLink, "no such file", false, false, "a link to a missing file"},
    {"Device", Kind::Device, "not a regular file (a device)", false, true,
     "not a regular file (a device)"},
    {"NoPermission", Kind::NoPermission, "permission denied", false, true, "permission denied"},
};

constexpr const char* kCannotMake =
    "not for this user: a device node needs root, and root reads and writes any mode";

// The working folder is "work" inside the test's folder, so that "outside" lies beside it and
// still within what the test owns. BKResources is a copy of our generated bitmaps that a test may
// change.
class FileKindsTest : public EditorSessionTest {
 protected:
  void SetUp() override {
    EditorSessionTest::SetUp();
    fs::create_directories(folder_ / "work" / "inside");
    fs::create_directory(folder_ / "outside");
    fs::current_path(folder_ / "work");
    fs::copy(sharedResources() / "BKResources", "BKResources");
  }

  // Puts a thing of this kind at path (relative to the working folder); the kinds that lead to
  // a file lead to one holding bytes. False when this user cannot make it.
  bool make(Kind kind, const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string leaf = fs::path(path).filename().string();
    switch (kind) {
      case Kind::Regular:
        writeFile(path, bytes);
        return true;
      case Kind::Folder:
        return fs::create_directory(path);
      case Kind::Fifo:
        return ::mkfifo(path.c_str(), 0644) == 0;
      case Kind::LinkInside:
        writeFile("inside/" + leaf, bytes);
        fs::create_symlink(folder_ / "work" / "inside" / leaf, path);
        return true;
      case Kind::LinkOutside:
        writeFile((folder_ / "outside" / leaf).string(), bytes);
        fs::create_symlink(folder_ / "outside" / leaf, path);
        return true;
      case Kind::DanglingLink:
        fs::create_symlink(folder_ / "work" / "inside" / "gone", path);
        return true;
      case Kind::Device:  // a node like the null device, in our own folder
        return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
      case Kind::NoPermission:
        writeFile(path, bytes);
        return ::geteuid() != 0 && ::chmod(path.c_str(), 0) == 0;
    }
    return false;
  }

  // Tells the kind of what lies at path now, without following a link.
  static fs::file_type typeAt(const std::string& path) { return fs::symlink_status(path).type(); }
};

class FileKindTest : public FileKindsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FileKindTest, ResourceBitmapIsLoadedOrRefusedWithItsReason) {
  const KindCase& kindCase = GetParam();
  const std::vector<uint8_t> good = readFile("BKResources/House_Exit.bmp");
  fs::remove("BKResources/House_Exit.bmp");
  if (!make(kindCase.kind, "BKResources/House_Exit.bmp", good)) GTEST_SKIP() << kCannotMake;
  ImageBlock block(4454);
  Palette palette = defaultPalette();
  const ResourceBitmapLoad load =
      loadResourceBitmap("BKResources\\House_Exit.bmp", block.bytes(), palette);
  EXPECT_EQ(load.reason, kindCase.bitmapReason);
  if (load.reason.empty()) {
    EXPECT_EQ(load.result, BitmapResult::Loaded);
    EXPECT_GT(block.width(), 0);
  } else {
    EXPECT_EQ(load.result, BitmapResult::Refused);
    EXPECT_EQ(block.width(), 0);
    EXPECT_EQ(palette, defaultPalette());
  }
}

TEST_P(FileKindTest, LevelLoadTakesOnlyWhatAFileHolds) {
  const KindCase& kindCase = GetParam();
  writeLevel("1", 20, 15, 7);
  const std::vector<uint8_t> level = readFile("LEVEL01.RVL");
  fs::remove("LEVEL01.RVL");
  if (!make(kindCase.kind, "LEVEL01.RVL", level)) GTEST_SKIP() << kCannotMake;
  const fs::file_type before = typeAt("LEVEL01.RVL");
  LevelGrid loaded;
  loadLevel(loaded, "1");
  EXPECT_EQ(loaded.mapH, kindCase.levelLoads ? 20 : 0);
  EXPECT_EQ(loaded.tilePlane[1][1], kindCase.levelLoads ? 7 : 0);
  EXPECT_EQ(loaded.fileRefused, kindCase.levelKept);
  EXPECT_EQ(typeAt("LEVEL01.RVL"), before);
  EXPECT_FALSE(fs::exists("inside/gone"));
}

// F8 makes a new level named 1, a cell is painted, F5. What was at LEVEL01.RVL is either written
// (through a link that stays inside the folder) or left exactly as it was, and a save that does
// not happen is told on the console and on its row.
TEST_P(FileKindTest, SaveWritesOnlyARegularFileInTheFolderAndTellsWhenItCannot) {
  const KindCase& kindCase = GetParam();
  const std::vector<uint8_t> old = {1, 2, 3, 4};
  if (!make(kindCase.kind, "LEVEL01.RVL", old)) GTEST_SKIP() << kCannotMake;
  const fs::file_type before = typeAt("LEVEL01.RVL");
  auto session = runScript({holding({scan::F8}), at(43, 30, kLeftButton), holding({scan::F5})},
                           "2\r1\r20\r20\r");
  const std::string saveReason = kindCase.saveReason;
  const std::vector<std::string> told =
      saveReason.empty() ? std::vector<std::string>{}
                         : std::vector<std::string>{"cannot save LEVEL01.RVL: " + saveReason};
  EXPECT_EQ(session->platform.problems(), told);
  EXPECT_EQ(session->state->saveProblem, told.empty() ? "" : told.front());
  EXPECT_EQ(typeAt("LEVEL01.RVL"), before);
  if (kindCase.kind == Kind::LinkOutside) {
    EXPECT_EQ(readFile((folder_ / "outside" / "LEVEL01.RVL").string()), old);
  }
  if (saveReason.empty()) {
    LevelGrid saved;
    loadLevel(saved, "1");
    EXPECT_EQ(saved.mapH, 20);
    EXPECT_EQ(saved.tilePlane[2][1], session->state->currentTile);
  }
  EXPECT_FALSE(fs::exists("inside/gone"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& test) { return std::string(test.param.label); });

// The line on row 60 for a save that did not happen, and what takes it away: a save that works,
// or another level.
struct ClearingCase {
  const char* label;
  std::vector<ScriptedPoll> after;  // the polls after two failed F5 presses and the repair
  std::string typing;
};

TEST_F(FileKindsTest, FailedSaveIsToldOnceAndStaysUntilASaveWorksOrTheLevelChanges) {
  const ClearingCase cases[] = {
      {"a save that works", {holding({scan::F5})}, "1\r"},
      {"F9", {holding({scan::F9})}, "1\r1\r"},
      {"F8", {holding({scan::F8})}, "1\r1\r20\r20\r"},
  };
  for (const ClearingCase& clearing : cases) {
    SCOPED_TRACE(clearing.label);
    fs::remove("LEVEL01.RVL");
    writeFile((folder_ / "outside" / "LEVEL01.RVL").string(), {});
    fs::create_symlink(folder_ / "outside" / "LEVEL01.RVL", "LEVEL01.RVL");
    Session session;
    session.platform.typeAtPrompt(clearing.typing);
    session.platform.addPoll(holding({scan::F5}));
    session.platform.addPoll(holding({scan::F5}));
    for (const ScriptedPoll& poll : clearing.after) session.platform.addPoll(poll);
    std::string shown;
    session.platform.onPoll([&](int taken) {
      if (taken != 2) return;
      shown = textAt(session.platform.screen(), kSaveProblemRow, 1, kNoticeColumns);
      fs::remove("LEVEL01.RVL");  // the level now saves into the folder
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    const std::string line = "cannot save LEVEL01.RVL: a link out of the folder";
    EXPECT_EQ(shown, line + std::string(kNoticeColumns - line.size(), ' '));
    EXPECT_EQ(session.platform.problems(), std::vector<std::string>{line});
    EXPECT_EQ(session.state->saveProblem, "");
    EXPECT_EQ(textAt(session.platform.screen(), kSaveProblemRow, 1, kNoticeColumns),
              std::string(kNoticeColumns, ' '));
  }
}

// Every bitmap that cannot be used is named on the console with its reason; the editor still
// reaches the prompt, edits and ends as usual.
TEST_F(FileKindsTest, UnusableBitmapsAreToldAtStartUpAndTheEditorStillRuns) {
  fs::remove("BKResources/RVLTILES.bmp");
  ASSERT_EQ(::mkfifo("BKResources/RVLTILES.bmp", 0644), 0);
  writeFile("BKResources/BTN_BlankV.bmp", {});
  std::vector<uint8_t> newerHeader = readFile("BKResources/BTN_BlankH.bmp");
  newerHeader[14] = 124;  // the information header of a later BMP version
  writeFile("BKResources/BTN_BlankH.bmp", newerHeader);
  fs::remove("BKResources/House_Exit.bmp");
  auto session = runScript({holding({scan::F10})});
  EXPECT_EQ(
      session->platform.problems(),
      (std::vector<std::string>{
          "cannot use BKResources/RVLTILES.bmp: not a regular file (a FIFO)",
          "cannot use BKResources/BTN_BlankV.bmp: the file is empty",
          "cannot use BKResources/BTN_BlankH.bmp: its information header is 124 bytes, not 40",
          "cannot use BKResources/House_Exit.bmp: no such file"}));
  EXPECT_EQ(session->state->levelName, "1");
  EXPECT_EQ(session->platform.exitStatus(), 0);
  EXPECT_EQ(session->state->tileSheet.width(), 0);
}

// A window that cannot be opened is said on the console and ends the program with status 1.
TEST_F(FileKindsTest, WindowThatCannotOpenEndsWithStatusOne) {
  Session session;
  session.platform.failWindowWith("no display");
  EXPECT_EQ(runEditor(session.platform, *session.state, *session.grid, *session.atlas), 1);
  EXPECT_EQ(session.platform.problems(),
            std::vector<std::string>{"cannot open the window: no display"});
  EXPECT_FALSE(fs::exists("LEVEL01.RVL"));
}

}  // namespace
}  // namespace brimstack
