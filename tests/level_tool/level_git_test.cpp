// Levels in a real git repository, set up with the lines git-setup prints: two branches that
// edited different rooms of LEVEL03 merge through the driver with both edits, a cell edited
// differently is a conflict git reports, and git diff and git log -p show the rows that changed.
// Git runs with a home and configuration of the test's own, never the user's.
#include "level_tool/level_git.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level_tool/level_dump.h"
#include "support/assets.h"
#include "support/level_test_folder.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

class LevelGitTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    LevelFolderTest::SetUp();
    if (std::system("git --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
    const std::filesystem::path home = folder_ / "home";
    std::filesystem::create_directories(home);
    std::ofstream(home / "gitconfig")
        << "[user]\n\tname = Designer\n\temail = designer@example.org\n"
        << "[init]\n\tdefaultBranch = main\n";
    const std::string tools = std::filesystem::path(BRIMSTACK_LEVEL_TOOL).parent_path().string();
    environment_ = "HOME='" + home.string() + "' GIT_CONFIG_GLOBAL='" +
                   (home / "gitconfig").string() + "' GIT_CONFIG_NOSYSTEM=1 GIT_PAGER=cat PATH='" +
                   tools + "':\"$PATH\" ";
    std::filesystem::create_directory("repo");
    ASSERT_EQ(git("init -q").status, 0);
    std::filesystem::copy_file(assetsFolder() / "levels" / "LEVEL03.RVL", "repo/LEVEL03.RVL");

    // The set-up a user follows: the attributes line into .gitattributes, the config lines run.
    const ToolRun setup = runTool({"git-setup"});
    ASSERT_EQ(setup.status, 0);
    std::istringstream lines(setup.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("git config")) {
        ASSERT_EQ(inRepo(line).status, 0) << line;
      } else if (!line.starts_with("#")) {
        std::ofstream("repo/.gitattributes", std::ios::app) << line << "\n";
      }
    }
    ASSERT_EQ(git("add .").status, 0);
    ASSERT_EQ(git("commit -q -m 'LEVEL03 as it ships'").status, 0);
    original_ = level();
  }

  // A command line run in the repository with git's environment of the test's own.
  ToolRun inRepo(const std::string& command) {
    // A repository the test runs in (a hook's GIT_DIR) is left out of it as well.
    const std::string line = "unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE; cd repo && " +
                             environment_ + command + " > ../git-out.txt 2> ../git-err.txt";
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText("git-out.txt"),
            readText("git-err.txt")};
  }
  ToolRun git(const std::string& args) { return inRepo("git " + args); }

  LevelGrid level() {
    LevelGrid grid;
    readLevelBytes(grid, readFile("repo/LEVEL03.RVL"));
    return grid;
  }
  void save(const LevelGrid& grid) { writeFile("repo/LEVEL03.RVL", levelFileBytes(grid)); }
  void commitEdit(const std::string& message, void (*edit)(LevelGrid&)) {
    LevelGrid grid = level();
    edit(grid);
    save(grid);
    ASSERT_EQ(git("commit -q -am '" + message + "'").status, 0);
  }

  std::string environment_;
  LevelGrid original_;
};

// Two rooms far apart: a floor repainted in one, monsters and a door's exit in the other.
// The line of a row in the level's dump.
std::string dumpedRow(const LevelGrid& grid, const std::string& label) {
  const std::string text = dumpLevel(grid);
  const size_t at = text.find("\n" + label) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

void editWestRoom(LevelGrid& grid) {
  for (int h = 10; h <= 14; ++h) grid.tilePlane[h][12] = 44;
}
void editEastRoom(LevelGrid& grid) {
  grid.objectPlane[200][40] = 2;
  grid.objectPlane[202][40] = 2;
  grid.tilePlane[201][41] = 45;
}

TEST_F(LevelGitTest, BranchesThatEditedDifferentRoomsMergeWithBothEdits) {
  ASSERT_EQ(git("checkout -q -b west").status, 0);
  commitEdit("west room", editWestRoom);
  ASSERT_EQ(git("checkout -q main").status, 0);
  commitEdit("east room", editEastRoom);
  const ToolRun merged = git("merge -m 'both rooms' west");
  EXPECT_EQ(merged.status, 0) << merged.out << merged.err;
  EXPECT_EQ(git("status --porcelain").out, "");
  LevelGrid both = original_;
  editWestRoom(both);
  editEastRoom(both);
  EXPECT_EQ(readFile("repo/LEVEL03.RVL"), levelFileBytes(both));
}

TEST_F(LevelGitTest, ACellEditedDifferentlyIsAConflictGitReports) {
  ASSERT_EQ(git("checkout -q -b theirs").status, 0);
  commitEdit("tile 45", [](LevelGrid& g) { g.tilePlane[12][7] = 45; });
  ASSERT_EQ(git("checkout -q main").status, 0);
  commitEdit("tile 44 and the west room", [](LevelGrid& g) {
    g.tilePlane[12][7] = 44;
    editWestRoom(g);
  });
  const ToolRun merged = git("merge -m 'both' theirs");
  EXPECT_NE(merged.status, 0);
  ASSERT_NE(original_.tilePlane[12][7], 44);
  ASSERT_NE(original_.tilePlane[12][7], 45);
  const std::string base = std::to_string(original_.tilePlane[12][7]);
  EXPECT_NE(merged.out.find("(12, 7) tile: ours 44, theirs 45, base " + base + "\n"),
            std::string::npos)
      << merged.out;
  EXPECT_NE(merged.out.find("CONFLICT (content): Merge conflict in LEVEL03.RVL"), std::string::npos)
      << merged.out;
  // The driver's own line names the level by its path in the repository, not git's temporary
  // file that holds ours while it runs.
  EXPECT_NE(
      merged.out.find(
          "\nmerged into LEVEL03.RVL: 0 values from theirs, 1 conflict (ours kept in each)\n"),
      std::string::npos)
      << merged.out;
  EXPECT_EQ(merged.out.find(".merge_file"), std::string::npos) << merged.out;
  EXPECT_EQ(git("status --porcelain").out, "UU LEVEL03.RVL\n");
  // Ours is kept in the conflicting cell; the level is whole, and diff shows what the other
  // side holds there.
  EXPECT_EQ(level().tilePlane[12][7], 44);
  const ToolRun shown = git("show theirs:LEVEL03.RVL");
  ASSERT_EQ(shown.status, 0);
  writeFile("THEIRS.RVL", std::vector<uint8_t>(shown.out.begin(), shown.out.end()));
  const ToolRun diff = runTool({"diff", "repo/LEVEL03.RVL", "THEIRS.RVL"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_NE(diff.out.find("(12, 7) tile 44 -> 45\n"), std::string::npos) << diff.out;
}

TEST_F(LevelGitTest, DiffAndLogShowTheChangedRows) {
  LevelGrid grid = level();
  for (int h = 6; h <= 9; ++h) grid.tilePlane[h][11] = 2;
  save(grid);
  const ToolRun diff = git("diff");
  ASSERT_EQ(diff.status, 0) << diff.err;
  EXPECT_EQ(diff.out.find("Binary files"), std::string::npos);
  // The row's old and new lines, and no other row.
  const std::string before = dumpedRow(original_, "tile row  11:");
  const std::string after = dumpedRow(grid, "tile row  11:");
  ASSERT_NE(before, after);
  EXPECT_NE(diff.out.find("\n-" + before + "\n+" + after + "\n"), std::string::npos) << diff.out;
  size_t changed = 0;
  std::istringstream lines(diff.out);
  for (std::string line; std::getline(lines, line);) {
    if ((line[0] == '+' || line[0] == '-') && line.find("row") != std::string::npos) ++changed;
  }
  EXPECT_EQ(changed, 2u);

  ASSERT_EQ(git("commit -q -am 'row 11'").status, 0);
  const ToolRun log = git("log -p -1");
  ASSERT_EQ(log.status, 0) << log.err;
  EXPECT_NE(log.out.find("row 11"), std::string::npos);
  EXPECT_NE(log.out.find("\n+" + after + "\n"), std::string::npos) << log.out;
}

TEST(LevelGitSetupTest, TheReadmeGivesTheLinesGitSetupPrints) {
  std::ifstream readme(std::filesystem::path(BRIMSTACK_ASSETS).parent_path() / "README.md");
  const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
  for (const std::string_view line : {kGitAttributesLine, kGitTextconvLine, kGitMergeDriverLine}) {
    EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace brimstack
