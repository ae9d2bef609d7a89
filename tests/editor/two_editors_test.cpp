// Two editors on one level, as separate processes: the second is told of the first, each keeps
// its own unsaved work, and the second's good F5 leaves the first's recovery alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/status_panel.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/editor_session.h"
#include "support/level_bytes.h"
#include "support/running_process.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using TwoEditorsTest = EditorSessionTest;

constexpr int kPaintX = mapCellX(2);
constexpr int kPaintY = mapCellY(2);

std::string working() { return std::filesystem::canonical(".").string(); }

std::string row62(HeadlessPlatform& platform) {
  return textAt(platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns);
}

TEST_F(TwoEditorsTest, TheSecondIsToldAndEachKeepsItsOwnWork) {
  writeLevel("1", 20, 20, 5);
  const std::string here = working();
  const FileBytes firstWork = levelFileBytes(level20By15());
  // The first editor: the level open, and unsaved work of its own kept.
  auto first = std::make_unique<RunningProcess>([&] {
    const RecoveryRun run = startRecoveryRun();
    markLevelOpen(here, run, "LEVEL01.RVL");
    writeRecovery(here, run, "LEVEL01.RVL", firstWork);
  });
  const std::string pid = std::to_string(first->pid());

  // Row 62 as it stands before F5, whose notice then takes the row.
  auto second = std::make_unique<Session>();
  second->platform.typeAtPrompt("1\r");
  for (const ScriptedPoll& poll : {at(kPaintX, kPaintY, kLeftButton), holding({}),
                                   holding({scan::F5}), holding({scan::F10})}) {
    second->platform.addPoll(poll);
  }
  std::string beforeSave;
  second->platform.onPoll([&](int taken) {
    if (taken == 2) beforeSave = row62(second->platform);
  });
  runEditor(second->platform, *second->state, *second->grid, *second->atlas);
  const std::vector<std::string> problems = second->platform.problems();
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.front(), "LEVEL01.RVL is open in another editor too (process " + pid +
                                  "); each keeps its own unsaved work");
  const std::string shown = "LEVEL01.RVL is open in another editor (" + pid + ")";
  EXPECT_EQ(beforeSave, shown + std::string(kNoticeColumns - shown.size(), ' '));
  const std::string saved = "saved LEVEL01.RVL (1,636 bytes)";
  EXPECT_EQ(row62(second->platform), saved + std::string(kNoticeColumns - saved.size(), ' '));

  // The second's good F5 removed none of the first's work; once the first is gone, that work is
  // what an earlier run kept.
  std::vector<KeptWork> kept = listKeptWork(here, "LEVEL01.RVL").kept;
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front().run.pid, first->pid());
  first.reset();
  const RecoveryRun later = startRecoveryRun();
  kept = keptWorkOfEndedRuns(here, later, "LEVEL01.RVL");
  ASSERT_EQ(kept.size(), 1u);
  const KeptBytes bytes = readKeptWork(here, kept.front());
  EXPECT_EQ(std::vector<uint8_t>(bytes.bytes.begin(), bytes.bytes.end()), firstWork);

  // Its mark is stale now: the next editor is not told of it.
  auto third = runScript({holding({})});
  EXPECT_EQ(row62(third->platform), std::string(kNoticeColumns, ' '));
}

}  // namespace
}  // namespace brimstack
