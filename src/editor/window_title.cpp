// The window's title, worked out from the level's name and whether it differs from its file.
#include "editor/window_title.h"

#include "editor/editor.h"
#include "level/level_file.h"

namespace brimstack {

std::string windowTitleFor(const std::string& levelName, bool differsFromFile) {
  if (levelName.empty()) return kProgramTitle;
  return (differsFromFile ? "*" : "") + levelFileName(levelName) + " \u2013 " + kProgramTitle;
}

void updateWindowTitle(Editor& editor) {
  const EditorState& state = editor.state;
  const UnsavedWork& work = state.unsaved;
  WindowTitleSource& source = editor.state.windowTitleSource;
  // While an edit is pending, a stroke may change the level at every poll without a new undo
  // step, so the comparison is made each time; otherwise only after a step, a save or a change
  // of level.
  const bool same =
      source.known && !work.editPending && !source.editPending &&
      source.levelName == state.levelName && source.generation == state.history.generation() &&
      source.keptThisRun == work.keptThisRun && source.baselineSize == work.baseline.size() &&
      source.baselineData == work.baseline.data();
  if (same) return;
  const bool differs = !state.levelName.empty() && levelFileBytes(editor.grid) != work.baseline;
  source = {true,
            state.levelName,
            state.history.generation(),
            work.editPending,
            work.keptThisRun,
            work.baseline.size(),
            work.baseline.data()};
  const std::string title = windowTitleFor(state.levelName, differs);
  if (editor.platform.windowTitle() != title) editor.platform.setWindowTitle(title);
}

}  // namespace brimstack
