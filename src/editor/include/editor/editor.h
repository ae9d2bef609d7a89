// The editor as one piece: its platform and the three records the commands work on, owned by
// runEditor and passed to every command by reference.
#ifndef BRIMSTACK_EDITOR_EDITOR_H
#define BRIMSTACK_EDITOR_EDITOR_H

#include <string>

#include "drawing/map_view.h"
#include "drawing/tile_atlas.h"
#include "editor/editor_state.h"
#include "level/level_grid.h"
#include "platform/platform.h"

namespace brimstack {

struct Editor {
  Platform& platform;
  EditorState& state;
  LevelGrid& grid;
  TileAtlas& atlas;

  Screen& screen() { return platform.screen(); }
};

// What the map view marks, taken from the editor's state.
MapViewMarks mapViewMarks(const EditorState& state);
// drawMapView with the editor's level and marks.
void redrawMapView(Editor& editor);
// Shows text on the additions' notice row (empty text blanks it; a first line, after which the
// text breaks, goes on the row above: drawAdditionsNotice); with goesWithNextEdit, the next edit
// blanks it again.
void showAdditionsNotice(Editor& editor, std::string text, bool goesWithNextEdit = false);
// A cell as the notices write it: "(12, 40)".
std::string cellText(CellAddress cell);

// The whole program on a platform: start-up, then the main loop until the program ends. Returns
// the exit status: the one endProgram was given, 1 when the window could not be opened. A level
// name given (one the level prompt takes) answers the start-up prompt as if it had been typed.
int runEditor(Platform& platform, const std::string& openingLevel = {});

// The same, with the records supplied by the caller, so that a test can look at them afterwards.
int runEditor(Platform& platform, EditorState& state, LevelGrid& grid, TileAtlas& atlas,
              const std::string& openingLevel = {});

}  // namespace brimstack

#endif
