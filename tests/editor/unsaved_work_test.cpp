// Unsaved work in whole runs: the recovery written after a quiet spell and whenever the level is
// dropped, never into the working folder, removed by a save that works, and told of when its
// level is chosen again.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "support/screen_text.h"

namespace brimstack {
namespace {

using namespace kept_session;

using UnsavedWorkTest = EditorSessionTest;

// The newest recovery of LEVEL01.RVL as a level, or an empty grid when none is kept.
LevelGrid keptLevel() {
  LevelGrid grid;
  if (const std::vector<KeptWork> kept = keptOf("LEVEL01.RVL"); !kept.empty()) {
    const KeptBytes bytes = readKeptWork(working(), kept.front());
    EXPECT_TRUE(bytes.read) << bytes.reason;
    readLevelBytes(grid, bytes.bytes);
  }
  return grid;
}

// A paint, then what follows it; whether a recovery holding the paint is kept at the end.
TEST_F(UnsavedWorkTest, RecoveryIsKeptAfterAQuietSpellAndWheneverTheLevelIsDropped) {
  struct Case {
    const char* label;
    std::vector<ScriptedPoll> after;
    std::string typing;
    bool kept;
  };
  const std::vector<ScriptedPoll> quiet(kQuietPolls, holding({}));
  const std::vector<ScriptedPoll> notQuite(kQuietPolls - 3, holding({}));
  const Case cases[] = {
      {"a quiet spell", quiet, "1\r", true},
      {"a spell not quite long enough", notQuite, "1\r", false},
      {"F10", {holding({scan::F10})}, "1\r", true},
      {"the house icon", {at(720, 520, kLeftButton)}, "1\r", true},
      {"F9", {holding({scan::F9})}, "1\r2\r", true},
      {"F8", {holding({scan::F8})}, "1\r2\r10\r10\r", true},
      {"F5, then F10", {holding({scan::F5}), holding({scan::F10})}, "1\r", false},
      {"a paint undone, then F10",
       {withShortcut(Shortcut::Undo), holding({scan::F10})},
       "1\r",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 20, 20, 5);
    dropAllKept("LEVEL01.RVL");
    std::vector<ScriptedPoll> polls = {at(kPaintX, kPaintY, kLeftButton), holding({})};
    polls.insert(polls.end(), c.after.begin(), c.after.end());
    auto session = runScript(polls, c.typing);
    const std::vector<std::string> files = entries();
    EXPECT_EQ(keptOf("LEVEL01.RVL").size(), c.kept ? 1u : 0u);
    if (c.kept) {
      const LevelGrid kept = keptLevel();
      EXPECT_EQ(kept.mapH, 20);
      EXPECT_EQ(kept.tilePlane[2][2], session->state->currentTile);
      EXPECT_EQ(kept.tilePlane[3][3], 5);
    }
    // Nothing of it in the working folder.
    for (const std::string& name : files) {
      EXPECT_TRUE(name == "BKResources" || name.starts_with("LEVEL0")) << name;
    }
    std::filesystem::remove("LEVEL02.RVL");
  }
}

// Work kept by an earlier run that its level's file does not hold is told when that level is
// chosen, at start-up, by F9 or by F8 with its name: one console line and Ctrl+R on the notice
// row. Nothing the next run does removes it: not its edits, not its good F5.
TEST_F(UnsavedWorkTest, KeptWorkIsToldWhenItsLevelIsChosenAndNoOtherRunRemovesIt) {
  writeLevel("1", 20, 20, 5);
  runScript({at(kPaintX, kPaintY, kLeftButton), holding({}), holding({scan::F10})});
  ASSERT_EQ(keptOf("LEVEL01.RVL").size(), 1u);
  const KeptWork earlier = keptOf("LEVEL01.RVL").front();
  ASSERT_NE(newestKeptBytes("LEVEL01.RVL"), readFile("LEVEL01.RVL"));

  const std::string told =
      "unsaved work of LEVEL01.RVL is kept from before; Ctrl+R or brimstack-level recover "
      "LEVEL01.RVL brings it back";
  const std::string shown = noticeRow("kept work: Ctrl+R brings LEVEL01.RVL back");
  const struct {
    const char* label;
    std::string typing;
    int key;  // 0: told at start-up
  } cases[] = {
      {"start-up", "1\r", 0},
      {"F9", "2\r1\r", scan::F9},
      {"F8 with its name", "2\r1\r20\r20\r", scan::F8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Session session;
    session.platform.typeAtPrompt(c.typing);
    session.platform.addPoll(holding({}));
    if (c.key != 0) session.platform.addPoll(holding({c.key}));
    session.platform.addPoll(holding({}));
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(session.platform.problems(), std::vector<std::string>{told});
    EXPECT_EQ(textAt(session.platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns), shown);
  }

  // A run that edits, keeps its own, saves and undoes: the earlier run's work is still there.
  std::vector<ScriptedPoll> polls = {at(kPaintX + 16, kPaintY, kLeftButton), holding({})};
  polls.insert(polls.end(), kQuietPolls, holding({}));
  polls.push_back(holding({scan::F5}));
  polls.push_back(at(kPaintX + 32, kPaintY, kLeftButton));
  polls.push_back(holding({}));
  polls.push_back(withShortcut(Shortcut::Undo));
  polls.insert(polls.end(), kQuietPolls, holding({}));
  polls.push_back(holding({scan::F10}));
  runScript(polls);
  const std::vector<KeptWork> after = keptOf("LEVEL01.RVL");
  ASSERT_EQ(after.size(), 1u) << "only the earlier run's recovery is kept";
  EXPECT_EQ(after.front().name, earlier.name);
}

// Ctrl+R takes the newest work of an earlier run into the level as one undo step; the recovery it
// came from stays where it was, also after a good F5, and is no news once the file holds it.
TEST_F(UnsavedWorkTest, CtrlRBringsKeptWorkBackAsOneUndoStep) {
  writeLevel("1", 20, 20, 5);
  runScript({at(kPaintX, kPaintY, kLeftButton), holding({}), holding({scan::F10})});
  const LevelGrid painted = keptLevel();
  ASSERT_NE(painted.tilePlane[2][2], 5);

  auto session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({})});
  EXPECT_EQ(session->grid->tilePlane[2][2], painted.tilePlane[2][2]);
  EXPECT_EQ(session->state->history.undoSteps(), 1u);
  EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns),
            noticeRow("kept work of LEVEL01.RVL brought back"));
  EXPECT_EQ(textAt(session->platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns),
            noticeRow(""));
  const KeptWork earlier = keptOf("LEVEL01.RVL").front();
  ASSERT_EQ(keptOf("LEVEL01.RVL").size(), 1u);
  EXPECT_NE(earlier.run, session->state->unsaved.run) << "the earlier run's, where it was";

  session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({}),
                       withShortcut(Shortcut::Undo), holding({})});
  EXPECT_EQ(session->grid->tilePlane[2][2], 5) << "Ctrl+Z gives the file's state back";

  session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({}),
                       holding({scan::F5}), holding({scan::F10})});
  ASSERT_EQ(keptOf("LEVEL01.RVL").size(), 1u) << "saved, only this run's own goes";
  EXPECT_EQ(keptOf("LEVEL01.RVL").front().name, earlier.name);

  session = runScript({holding({}), withShortcut(Shortcut::RecoverKeptWork), holding({})});
  EXPECT_EQ(textAt(session->platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns),
            noticeRow("no kept work of LEVEL01.RVL"));
  EXPECT_EQ(session->state->history.undoSteps(), 0u);
}

// Kept work of another size, brought back while the view is scrolled far into the level: the view
// comes back within the arrow keys' limits of the new size, and again when the step is undone.
TEST_F(UnsavedWorkTest, CtrlRKeepsTheViewWithinTheLevelItBringsBack) {
  writeLevel("1", 60, 60, 5);
  LevelGrid small;
  small.mapH = 30;
  small.mapV = 20;
  small.header = buildHeader(30, 20);
  ASSERT_TRUE(
      writeRecovery(working(), {currentProcessId(), 1}, "LEVEL01.RVL", levelFileBytes(small)));
  std::vector<ScriptedPoll> polls(45, holding({scan::Right, scan::Down}));
  polls.push_back(withShortcut(Shortcut::RecoverKeptWork));
  polls.push_back(holding({}));
  auto session = runScript(polls);
  EXPECT_EQ(session->grid->mapH, 30);
  EXPECT_EQ(session->state->ezoneX, 11);
  EXPECT_EQ(session->state->ezoneY, 1);

  polls.push_back(withShortcut(Shortcut::Undo));
  polls.push_back(holding({}));
  dropAllKept("LEVEL01.RVL");
  ASSERT_TRUE(
      writeRecovery(working(), {currentProcessId(), 1}, "LEVEL01.RVL", levelFileBytes(small)));
  session = runScript(polls);
  EXPECT_EQ(session->grid->mapH, 60);
  EXPECT_EQ(session->state->ezoneX, 11);
  EXPECT_EQ(session->state->ezoneY, 1);
}

}  // namespace
}  // namespace brimstack
