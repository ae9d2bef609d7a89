// Unsaved work in whole runs: the recovery written after a quiet spell and whenever the level is
// dropped, never into the working folder, removed by a save that works, and told of when its
// level is chosen again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/status_panel.h"
#include "level/level_file.h"
#include "level/recovery.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using UnsavedWorkTest = EditorSessionTest;

constexpr int kPaintX = 26 + 16 + 8;  // map cell (2, 2)
constexpr int kPaintY = 26 + 16 + 8;
// Polls of 30 ms that make the quiet spell, and one more.
constexpr int kQuietPolls = static_cast<int>(kQuietMsBeforeKeeping / 30) + 1;

// The recovery of LEVEL01.RVL as a level, or an empty grid when none is kept.
LevelGrid keptLevel() {
  LevelGrid grid;
  if (const auto kept = findRecovery("LEVEL01.RVL")) {
    std::ifstream in(kept->path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    readLevelBytes(grid, bytes);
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
       {[] {
          ScriptedPoll undo = holding({});
          undo.shortcuts = {Shortcut::Undo};
          return undo;
        }(),
        holding({scan::F10})},
       "1\r",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 20, 20, 5);
    removeRecovery("LEVEL01.RVL");
    std::vector<ScriptedPoll> polls = {at(kPaintX, kPaintY, kLeftButton), holding({})};
    polls.insert(polls.end(), c.after.begin(), c.after.end());
    auto session = runScript(polls, c.typing);
    const std::vector<std::string> files = entries();
    EXPECT_EQ(findRecovery("LEVEL01.RVL").has_value(), c.kept);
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

// A recovery newer than its level's file is told when that level is chosen, at start-up or by
// F9: one console line and the command on the notice row. A save that works takes it away.
TEST_F(UnsavedWorkTest, KeptWorkIsToldWhenItsLevelIsChosenUntilASaveWorks) {
  writeLevel("1", 20, 20, 5);
  runScript({at(kPaintX, kPaintY, kLeftButton), holding({}), holding({scan::F10})});
  ASSERT_TRUE(recoveryIsNewerThanLevel("LEVEL01.RVL"));

  const std::string told =
      "unsaved work of LEVEL01.RVL is kept from before; brimstack-level recover LEVEL01.RVL "
      "brings it back";
  const std::string shown = "recovery: brimstack-level recover LEVEL01.RVL";
  const std::string row = shown + std::string(kNoticeColumns - shown.size(), ' ');
  for (const std::string& typing : {std::string("1\r"), std::string("2\r1\r")}) {
    SCOPED_TRACE(typing);
    Session session;
    session.platform.typeAtPrompt(typing);
    session.platform.addPoll(holding({}));
    if (typing.size() > 2) session.platform.addPoll(holding({scan::F9}));
    session.platform.addPoll(holding({}));
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(session.platform.problems(), std::vector<std::string>{told});
    EXPECT_EQ(textAt(session.platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns), row);
  }

  // The save replaces the file with the level as loaded: the recovery goes, and so does its line.
  auto saved = runScript({holding({}), holding({scan::F5}), holding({})});
  EXPECT_FALSE(findRecovery("LEVEL01.RVL").has_value());
  EXPECT_EQ(textAt(saved->platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns),
            std::string(kNoticeColumns, ' '));
}

}  // namespace
}  // namespace brimstack
