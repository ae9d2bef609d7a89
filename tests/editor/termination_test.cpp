// The system asking the editor to end (SIGINT, SIGTERM, SIGHUP) in whole runs: the unsaved work is
// kept as F10 keeps it, a waiting prompt backs out, and the status is 128 + the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/unsaved_work.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/editor_session.h"
#include "support/kept_work.h"

namespace brimstack {
namespace {

using TerminationTest = EditorSessionTest;

constexpr int kPaintX = mapCellX(2);
constexpr int kPaintY = mapCellY(2);
constexpr int kLaterX = mapCellX(4);
constexpr int kLaterY = mapCellY(4);

ScriptedPoll withSignal(ScriptedPoll poll, int signal) {
  poll.endSignal = signal;
  return poll;
}

// A cell is painted, then the request comes: with a poll (well within the quiet spell, so the
// recovery is the end's own), at the F9 or F8 prompt, or at the start-up prompt. The poll it comes
// with, or the first poll after a prompt it ended, would paint another cell: it runs nothing.
TEST_F(TerminationTest, WorkIsKeptAndTheStatusIs128PlusTheSignal) {
  struct Case {
    const char* label;
    std::string typing;
    std::vector<ScriptedPoll> afterPaint;
    int signalAtPrompt;  // 0: it comes with a poll
    int status;
    bool keptBeforeTheEnd;  // whether the recovery was there as the last poll was taken
  };
  const ScriptedPoll later = at(kLaterX, kLaterY, kLeftButton);
  const Case cases[] = {
      {"SIGTERM while editing", "1\r", {holding({}), withSignal(later, SIGTERM)}, 0, 143, false},
      {"SIGINT while editing", "1\r", {holding({}), withSignal(later, SIGINT)}, 0, 130, false},
      {"SIGINT at the F9 prompt", "1\r2", {holding({scan::F9}), later}, SIGINT, 130, true},
      {"SIGTERM at F8's width prompt", "1\r7\r1", {holding({scan::F8}), later}, SIGTERM, 143, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeLevel("1", 20, 20, 5);
    dropAllKept("LEVEL01.RVL");
    Session session;
    session.platform.typeAtPrompt(c.typing);
    if (c.signalAtPrompt != 0) session.platform.signalAtPrompt(c.signalAtPrompt);
    session.platform.addPoll(at(kPaintX, kPaintY, kLeftButton));
    for (const ScriptedPoll& poll : c.afterPaint) session.platform.addPoll(poll);
    session.platform.addPoll(later);
    bool keptBeforeTheEnd = false;
    session.platform.onPoll([&](int) { keptBeforeTheEnd = !keptOf("LEVEL01.RVL").empty(); });
    const int status = runEditor(session.platform, *session.state, *session.grid, *session.atlas);

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(session.platform.exitStatus(), c.status);
    EXPECT_EQ(keptBeforeTheEnd, c.keptBeforeTheEnd);
    EXPECT_EQ(session.platform.pollsTaken(), 3);
    EXPECT_EQ(session.state->levelName, "1");
    EXPECT_NE(session.grid->tilePlane[2][2], 5);
    EXPECT_EQ(session.grid->tilePlane[4][4], 5);
    EXPECT_EQ(newestKeptBytes("LEVEL01.RVL"), levelFileBytes(*session.grid));
    EXPECT_TRUE(session.platform.problems().empty());
  }
}

// At the start-up prompt there is no work yet: the editor ends at once, keeping nothing, with no
// level taken from the line cut short and no file made for it.
TEST_F(TerminationTest, AtTheStartUpPromptTheEditorEndsAtOnce) {
  for (const std::string typed : {"1", "", "7"}) {
    SCOPED_TRACE("typed: " + typed);
    writeLevel("1", 20, 20, 5);
    Session session;
    session.platform.typeAtPrompt(typed);
    session.platform.signalAtPrompt(SIGTERM);
    session.platform.addPoll(at(kPaintX, kPaintY, kLeftButton));
    EXPECT_EQ(runEditor(session.platform, *session.state, *session.grid, *session.atlas), 143);
    EXPECT_EQ(session.platform.pollsTaken(), 0);
    EXPECT_EQ(session.state->levelName, "");
    EXPECT_EQ(session.grid->mapH, 0);
    EXPECT_TRUE(listKeptWork(realFolder()).kept.empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"BKResources", "LEVEL01.RVL"}));
  }
}

}  // namespace
}  // namespace brimstack
