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
  // A stroke may change the level at every poll without a new undo step, but each poll that
  // paints counts as an edit; so the level is compared with its file only after an edit, a step,
  // a save or a change of level, and a poll without any of them costs nothing here.
  const bool same =
      source.known && source.edits == work.edits && source.levelName == state.levelName &&
      source.generation == state.history.generation() && source.keptThisRun == work.keptThisRun &&
      source.baselineSize == work.baseline.size() && source.baselineData == work.baseline.data();
  if (same) return;
  const bool differs = !state.levelName.empty() && levelFileBytes(editor.grid) != work.baseline;
  source = {true,
            state.levelName,
            state.history.generation(),
            work.edits,
            work.keptThisRun,
            work.baseline.size(),
            work.baseline.data()};
  const std::string title = windowTitleFor(state.levelName, differs);
  if (editor.platform.windowTitle() != title) editor.platform.setWindowTitle(title);
}

}  // namespace brimstack
