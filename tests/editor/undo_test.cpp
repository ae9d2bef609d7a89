// Undo and redo in whole runs: each kind of step, how held strokes and pastes group into one step,
// redo dropped by a new edit, the history cleared by F9 and F8, the view redrawn, and Escape at
// the F9 and F8 prompts keeping the level and its view.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"

namespace brimstack {
namespace {

constexpr int cellX(int h) { return 26 + 16 * (h - 1) + 8; }
constexpr int cellY(int v) { return 26 + 16 * (v - 1) + 8; }
// The Monster Selector's tile in this column and row.
constexpr int monsterX(int column) { return 428 + 17 * column + 8; }
constexpr int monsterY(int row) { return 288 + 17 * row + 8; }

// The map view's pixels, frame included: what undo and redo redraw. (The status panel may differ:
// a paste moves the edit cell, which is no part of the level.)
std::vector<uint8_t> mapViewPixels(const Screen& screen) {
  std::vector<uint8_t> pixels;
  for (int y = 10; y < 362; ++y) {
    for (int x = 10; x < 362; ++x) pixels.push_back(screen.pixel(x, y));
  }
  return pixels;
}

bool samePlanes(const LevelGrid& a, const LevelGrid& b) {
  return a.tilePlane == b.tilePlane && a.objectPlane == b.objectPlane;
}

class UndoTest : public EditorSessionTest {
 protected:
  // A run of the script that keeps the grid and the screen after the polls named in marks.
  struct Marked {
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::map<int, LevelGrid> grids;
    std::map<int, Screen> screens;
  };
  static Marked runMarked(const std::vector<ScriptedPoll>& polls, const std::vector<int>& marks,
                          const std::string& typing = "1\r") {
    Marked run;
    Session& session = *run.session;
    session.platform.typeAtPrompt(typing);
    for (const ScriptedPoll& poll : polls) session.platform.addPoll(poll);
    session.platform.onPoll([&](int taken) {
      for (const int mark : marks) {
        if (mark != taken) continue;
        run.grids[mark] = *session.grid;
        run.screens[mark] = session.platform.screen();
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    return run;
  }
  static ScriptedPoll pressing(Shortcut shortcut) {
    ScriptedPoll poll = holding({});
    poll.shortcuts = {shortcut};
    return poll;
  }
  static ScriptedPoll key(int scanCode, int h, int v) {
    return at(cellX(h), cellY(v), 0, {scanCode});
  }
};

struct StepCase {
  const char* label;
  std::vector<ScriptedPoll> setUp;  // before the step
  std::vector<ScriptedPoll> step;   // the act, until its button or key is let go
};

// Each act is one step however many polls it lasts: one undo takes all of it back, both planes,
// and redraws the view as it was; one redo does it all again.
TEST_F(UndoTest, EachActIsOneStepThatUndoTakesBackAndRedoDoesAgain) {
  const std::vector<StepCase> cases = {
      {"a held stroke",
       {},
       {at(cellX(2), cellY(2), kLeftButton), at(cellX(3), cellY(2), kLeftButton),
        at(cellX(3), cellY(2), kLeftButton), at(cellX(5), cellY(4), kLeftButton)}},
      {"a stroke of monsters over the map's edge and back",
       {at(monsterX(1), monsterY(0), kLeftButton)},
       {at(cellX(2), cellY(3), kLeftButton), at(380, 200, kLeftButton),
        at(cellX(4), cellY(3), kLeftButton)}},
      {"a door link held",
       {at(monsterX(7), monsterY(1), kLeftButton), at(cellX(6), cellY(6), kLeftButton), holding({}),
        at(cellX(6), cellY(6), kRightButton)},
       {at(cellX(9), cellY(2), kMiddleButton), at(cellX(10), cellY(3), kMiddleButton)}},
      {"the pastes of one press of 4",
       {at(cellX(2), cellY(2), kLeftButton), holding({}), key(scan::Digit1, 1, 1),
        key(scan::Digit2, 3, 2), key(scan::Digit3, 3, 2)},
       {key(scan::Digit4, 8, 8), key(scan::Digit4, 12, 9), key(scan::Digit4, 12, 9)}},
  };
  writeLevel("1", 30, 30, 5);
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ScriptedPoll> polls = c.setUp;
    polls.push_back(holding({}));
    const int before = static_cast<int>(polls.size());
    polls.insert(polls.end(), c.step.begin(), c.step.end());
    polls.push_back(holding({}));  // let go
    const int after = static_cast<int>(polls.size());
    polls.push_back(pressing(Shortcut::Undo));
    polls.push_back(holding({}));
    const int undone = static_cast<int>(polls.size());
    polls.push_back(pressing(Shortcut::Redo));
    polls.push_back(holding({}));
    const int redone = static_cast<int>(polls.size());
    Marked run = runMarked(polls, {before, after, undone, redone});
    ASSERT_EQ(run.grids.size(), 4u);
    EXPECT_FALSE(samePlanes(run.grids[before], run.grids[after]));
    EXPECT_TRUE(samePlanes(run.grids[undone], run.grids[before]));
    EXPECT_TRUE(samePlanes(run.grids[redone], run.grids[after]));
    EXPECT_EQ(mapViewPixels(run.screens[undone]), mapViewPixels(run.screens[before]));
    EXPECT_EQ(mapViewPixels(run.screens[redone]), mapViewPixels(run.screens[after]));
  }
}

// Two strokes are two steps; undoing both and redoing one leaves the second undone; a new edit
// after an undo drops what could have been redone.
TEST_F(UndoTest, NewEditDropsRedoAndStepsComeBackInOrder) {
  writeLevel("1", 30, 30, 5);
  const std::vector<ScriptedPoll> polls = {
      at(cellX(2), cellY(2), kLeftButton),
      holding({}),  // stroke 1
      at(cellX(3), cellY(3), kLeftButton),
      holding({}),  // stroke 2
      pressing(Shortcut::Undo),
      pressing(Shortcut::Undo),
      pressing(Shortcut::Redo),
      holding({}),
      at(cellX(7), cellY(7), kLeftButton),
      holding({}),  // a new stroke: redo is gone
      pressing(Shortcut::Redo),
      holding({}),
  };
  Marked run = runMarked(polls, {0, 7, 12});
  const LevelGrid& redoneOne = run.grids[7];
  EXPECT_EQ(redoneOne.tilePlane[2][2], run.session->state->currentTile);
  EXPECT_EQ(redoneOne.tilePlane[3][3], 5);
  const LevelGrid& end = run.grids[12];
  EXPECT_EQ(end.tilePlane[3][3], 5);
  EXPECT_EQ(end.tilePlane[7][7], run.session->state->currentTile);
  EXPECT_EQ(run.session->state->history.redoSteps(), 0u);
  EXPECT_EQ(run.session->state->history.undoSteps(), 2u);
}

// Loading or creating a level starts a new history: nothing of the old level can be undone into
// the new one.
TEST_F(UndoTest, F9AndF8ClearTheHistory) {
  writeLevel("1", 30, 30, 5);
  struct Case {
    const char* label;
    int key;
    std::string typing;
  };
  for (const Case& c : {Case{"F9", scan::F9, "1\r1\r"}, Case{"F8", scan::F8, "1\r2\r30\r30\r"}}) {
    SCOPED_TRACE(c.label);
    Marked run = runMarked({at(cellX(2), cellY(2), kLeftButton), holding({}), holding({c.key}),
                            holding({}), pressing(Shortcut::Undo), holding({})},
                           {4, 6}, c.typing);
    EXPECT_TRUE(samePlanes(run.grids[4], run.grids[6]));
    EXPECT_EQ(run.session->state->history.undoSteps(), 0u);
  }
}

// Escape at any prompt of F9 or F8 backs out: the level in memory, its name and the view stay,
// and the panels are drawn again; at start-up Escape is ignored.
TEST_F(UndoTest, EscapeAtF9AndF8KeepsTheLevelAndItsView) {
  writeLevel("1", 30, 30, 5);
  writeLevel("2", 40, 40, 6);
  struct Case {
    const char* label;
    int key;
    std::string typedBeforeEscape;
  };
  const Case cases[] = {{"F9", scan::F9, "2"},
                        {"F8 at the name", scan::F8, "2"},
                        {"F8 at the height", scan::F8, "2\r40\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Session session;
    session.platform.typeKeyAtPrompt(typed::Escape);  // ignored at start-up
    session.platform.typeAtPrompt("1\r" + c.typedBeforeEscape);
    session.platform.typeKeyAtPrompt(typed::Escape);
    session.platform.addPoll(at(cellX(2), cellY(2), kLeftButton));
    session.platform.addPolls(holding({scan::Right}), 3);
    session.platform.addPoll(holding({}));
    session.platform.addPoll(holding({c.key}));
    session.platform.addPoll(holding({}));
    std::optional<Screen> beforeKey;
    session.platform.onPoll([&](int taken) {
      if (taken == 5) beforeKey = session.platform.screen();
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    EXPECT_EQ(session.state->levelName, "1");
    EXPECT_EQ(session.grid->mapH, 30);
    EXPECT_EQ(session.state->ezoneX, 4);
    EXPECT_EQ(session.grid->tilePlane[2][2], session.state->currentTile);
    EXPECT_EQ(session.state->history.undoSteps(), 1u);
    ASSERT_TRUE(beforeKey.has_value());
    // The panels as before, the prompt's text aside (it stays where no panel covers it).
    EXPECT_EQ(mapViewPixels(session.platform.screen()), mapViewPixels(*beforeKey));
  }
}

}  // namespace
}  // namespace brimstack
