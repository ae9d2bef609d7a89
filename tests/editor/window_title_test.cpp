// The window's title through a whole run: the level's file name once it is chosen, "*" before it
// from the first change until a save or an undo brings the file's state back.
#include "editor/window_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/editor_session.h"

namespace brimstack {
namespace {

using WindowTitleTest = EditorSessionTest;

ScriptedPoll withShortcut(Shortcut shortcut) {
  ScriptedPoll poll;
  poll.mouse = MouseReading{380, 560, 0, 0};
  poll.shortcuts = {shortcut};
  return poll;
}

TEST_F(WindowTitleTest, TheTitleNamesTheLevelAndMarksUnsavedWork) {
  writeLevel("1", 20, 20, 5);
  writeLevel("2", 20, 20, 5);
  platform.typeAtPrompt("1\r2\r");
  for (const ScriptedPoll& poll :
       {holding({}), at(mapCellX(2), mapCellY(2), kLeftButton), holding({}),
        withShortcut(Shortcut::Undo), holding({}), withShortcut(Shortcut::Redo), holding({}),
        holding({scan::F5}), holding({}), at(mapCellX(3), mapCellY(2), kLeftButton),
        holding({scan::F9}), holding({})}) {
    platform.addPoll(poll);
  }
  std::vector<std::string> titles;
  platform.onPoll([&](int) {
    if (titles.empty() || titles.back() != platform.windowTitle()) {
      titles.push_back(platform.windowTitle());
    }
  });
  run();
  const std::string one = "LEVEL01.RVL \u2013 Brimstack Editor";
  const std::string two = "LEVEL02.RVL \u2013 Brimstack Editor";
  // Chosen; painted; undone; redone; saved; painted; another level loaded by F9.
  const std::vector<std::string> wanted = {one, "*" + one, one, "*" + one, one, "*" + one, two};
  EXPECT_EQ(titles, wanted);
  EXPECT_EQ(windowTitleFor("", false), "Brimstack Editor");
}

}  // namespace
}  // namespace brimstack
