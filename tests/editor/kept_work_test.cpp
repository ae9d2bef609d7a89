// Kept work across processes, in whole runs: Ctrl+R over unsaved edits and a kill -9 after it,
// Ctrl+R pressed again, a damaged recovery passed over, the work of a process id handed out again,
// and a level file dated ahead of its kept work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "editor/status_panel.h"
#include "files/file_io.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/editor_session.h"
#include "support/kept_work_session.h"
#include "support/level_bytes.h"
#include "support/running_process.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using namespace kept_session;

using KeptWorkTest = EditorSessionTest;

// Every version kept, by whatever run, for a check after a kill: the level bytes of each sound
// recovery of LEVEL01.RVL, and the level file.
std::vector<std::vector<uint8_t>> versionsInFiles() {
  std::vector<std::vector<uint8_t>> versions;
  for (const KeptWork& kept : keptOf("LEVEL01.RVL")) {
    const KeptBytes bytes = readKeptWork(working(), kept);
    if (bytes.read) versions.emplace_back(bytes.bytes.begin(), bytes.bytes.end());
  }
  std::ifstream file("LEVEL01.RVL", std::ios::binary);
  versions.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return versions;
}

bool inSomeFile(const std::vector<uint8_t>& version) {
  const std::vector<std::vector<uint8_t>> versions = versionsInFiles();
  return std::find(versions.begin(), versions.end(), version) != versions.end();
}

// A level of an ended run's, kept as its recovery of LEVEL01.RVL (written at that second): 20 x 20
// of one tile.
std::vector<uint8_t> keepEndedRunsWork(int tile, time_t written = 1000) {
  LevelGrid grid;
  grid.mapH = 20;
  grid.mapV = 20;
  grid.header = buildHeader(20, 20);
  for (int h = 1; h <= 20; ++h) {
    for (int v = 1; v <= 20; ++v) grid.tilePlane[h][v] = tile;
  }
  const FileBytes bytes = levelFileBytes(grid);
  const RecoveryRun ended{endedProcess(), 1};
  EXPECT_TRUE(writeRecovery(working(), ended, "LEVEL01.RVL", bytes));
  for (const KeptWork& kept : keptOf("LEVEL01.RVL")) {
    if (kept.run != ended) continue;
    const timespec times[2] = {{written, 0}, {written, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, (recoveryFolder() + "/" + kept.name).c_str(), times, 0), 0);
  }
  return plainBytes(bytes);
}

// Ctrl+R over unsaved edits, then a kill -9 before anything else: the edits are in a file of
// their own, whether this run had kept them yet or not, and the work brought is where it was.
TEST_F(KeptWorkTest, CtrlROverUnsavedEditsThenAKillLosesNothing) {
  for (const bool keptFirst : {true, false}) {
    SCOPED_TRACE(keptFirst ? "kept after a quiet spell" : "not kept yet");
    writeLevel("1", 20, 20, 5);
    dropAllKept("LEVEL01.RVL");
    const std::vector<uint8_t> loaded = readFile("LEVEL01.RVL");
    const std::vector<uint8_t> earlier = keepEndedRunsWork(9);
    std::vector<ScriptedPoll> polls = {holding({}), at(kPaintX, kPaintY, kLeftButton), holding({})};
    const FileBytes edited = levelFileBytes(*runScript(polls)->grid);
    ASSERT_NE(edited, loaded);
    if (keptFirst) polls.insert(polls.end(), kQuietPolls, holding({}));
    polls.push_back(withShortcut(Shortcut::RecoverKeptWork));
    polls.push_back(holding({}));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Session session;
      session.platform.typeAtPrompt("1\r");
      for (const ScriptedPoll& poll : polls) session.platform.addPoll(poll);
      const int last = static_cast<int>(polls.size());
      session.platform.onPoll([&](int taken) {
        if (taken == last && session.grid->tilePlane[3][3] == 9) ::raise(SIGKILL);
      });
      runEditor(session.platform, *session.state, *session.grid, *session.atlas);
      ::_exit(1);  // the kill never came: the kept work was not brought
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "Ctrl+R brought nothing";
    EXPECT_TRUE(inSomeFile(plainBytes(edited))) << "the edits Ctrl+R replaced";
    EXPECT_TRUE(inSomeFile(earlier)) << "the work it brought";
    EXPECT_EQ(readFile("LEVEL01.RVL"), loaded);
  }
}

// A second Ctrl+R brings the next newest kept work, never the one just brought, and a third finds
// no other; Ctrl+Z steps back through them; the recoveries stay as they were.
TEST_F(KeptWorkTest, CtrlRTwiceBringsTheNextNewest) {
  writeLevel("1", 20, 20, 5);
  const std::vector<uint8_t> loaded = readFile("LEVEL01.RVL");
  const std::vector<uint8_t> older = keepEndedRunsWork(7, 1000);
  const std::vector<uint8_t> newer = keepEndedRunsWork(8, 2000);
  const KeptWork newest = keptOf("LEVEL01.RVL").front();
  ASSERT_EQ(newestKeptBytes("LEVEL01.RVL"), newer);
  const struct {
    std::vector<ScriptedPoll> more;
    std::vector<uint8_t> level;
    const char* row62;
  } cases[] = {
      {{}, newer, "kept work of LEVEL01.RVL brought back"},
      {{withShortcut(Shortcut::RecoverKeptWork)}, older, "kept work of LEVEL01.RVL brought back"},
      {{withShortcut(Shortcut::RecoverKeptWork), withShortcut(Shortcut::RecoverKeptWork)},
       older,
       "no other kept work of LEVEL01.RVL"},
      {{withShortcut(Shortcut::RecoverKeptWork), withShortcut(Shortcut::Undo)},
       newer,
       "kept work of LEVEL01.RVL brought back"},
      {{withShortcut(Shortcut::RecoverKeptWork), withShortcut(Shortcut::Undo),
        withShortcut(Shortcut::Undo)},
       loaded,
       "kept work of LEVEL01.RVL brought back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row62);
    std::vector<ScriptedPoll> polls = {holding({}), withShortcut(Shortcut::RecoverKeptWork)};
    polls.insert(polls.end(), c.more.begin(), c.more.end());
    polls.push_back(holding({}));
    auto session = runScript(polls);
    EXPECT_EQ(levelFileBytes(*session->grid), c.level);
    EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns),
              noticeRow(c.row62));
    ASSERT_EQ(keptOf("LEVEL01.RVL").size(), 2u) << "nothing kept twice, nothing removed";
    EXPECT_EQ(newestKeptBytes("LEVEL01.RVL"), newer);
    EXPECT_EQ(keptOf("LEVEL01.RVL").front().name, newest.name);
  }
}

// The newest kept work is damaged: Ctrl+R passes over it to the newest good one and tells of
// both, by the numbers `brimstack-level recover --list` gives them.
TEST_F(KeptWorkTest, CtrlRPassesOverADamagedRecoveryAndTellsOfBoth) {
  writeLevel("1", 20, 20, 5);
  const std::vector<uint8_t> good = keepEndedRunsWork(7, 1000);
  const std::string damaged = recoveryFolder() + "/" + keptOf("LEVEL01.RVL").front().name;
  const std::string newestName =
      damaged.substr(0, damaged.rfind('-') + 1) + "99.kept";  // the same level and process
  writeFile(newestName, {'B', 'R', 'I', 'M', 'K', 'E', 'P', 'T', 2, 40});
  ASSERT_EQ(keptOf("LEVEL01.RVL").size(), 2u);
  ASSERT_FALSE(keptOf("LEVEL01.RVL").front().damage.empty());

  auto session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({})});
  EXPECT_EQ(levelFileBytes(*session->grid), good);
  const std::string row =
      textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns);
  EXPECT_EQ(row, noticeRow("kept work 1 damaged; 2 brought back"));
  ASSERT_FALSE(session->platform.problems().empty());
  EXPECT_EQ(session->platform.problems().back(),
            "kept work 1 of LEVEL01.RVL is damaged (its recovery " +
                newestName.substr(newestName.rfind('/') + 1) +
                " is damaged (cut short)); it holds no level to take; brimstack-level recover "
                "--drop --pick 1 LEVEL01.RVL drops it; the next newest, 2, is brought back");
  EXPECT_EQ(keptOf("LEVEL01.RVL").size(), 2u);
}

// The work of a run whose process id now belongs to a running process (the test's parent, which
// started at another time than the record says) is kept work like any other: told, brought back
// by Ctrl+R, and its open mark no sign of another editor.
TEST_F(KeptWorkTest, WorkOfAProcessIdHandedOutAgainIsToldAndBroughtBack) {
  writeLevel("1", 20, 20, 5);
  const RecoveryRun reused{static_cast<uint64_t>(::getppid()), 5, "0/1"};
  const FileBytes work = levelFileBytes(level20By15());
  ASSERT_TRUE(writeRecovery(working(), reused, "LEVEL01.RVL", work));
  markLevelOpen(working(), reused, "LEVEL01.RVL");

  auto session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({})});
  ASSERT_FALSE(session->platform.problems().empty());
  EXPECT_EQ(session->platform.problems().front().find("unsaved work of LEVEL01.RVL is kept"), 0u)
      << session->platform.problems().front();
  for (const std::string& problem : session->platform.problems()) {
    EXPECT_EQ(problem.find("open in another editor"), std::string::npos) << problem;
  }
  EXPECT_EQ(levelFileBytes(*session->grid), work);
  EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns),
            noticeRow("kept work of LEVEL01.RVL brought back"));
}

// A level file dated an hour ahead (a clock set back since) hides nothing: a killed editor's work
// is told by that run having ended with it unsaved, whatever the files' times say.
TEST_F(KeptWorkTest, ALevelDatedAheadHidesNoKeptWork) {
  writeLevel("1", 20, 20, 5);
  keepEndedRunsWork(7);
  const timespec ahead[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "LEVEL01.RVL", ahead, 0), 0);
  auto session = runScript({holding({})});
  EXPECT_EQ(textAt(session->platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns),
            noticeRow("kept work: Ctrl+R brings LEVEL01.RVL back"));
}

}  // namespace
}  // namespace brimstack
