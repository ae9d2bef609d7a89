// Start-up: the console banner, the window, the resource bitmaps and the paging buttons, the first
// level, the tile atlas and the three panels, in this fixed order; then the main loop.
#ifndef BRIMSTACK_EDITOR_STARTUP_H
#define BRIMSTACK_EDITOR_STARTUP_H

#include <string>
#include <vector>

#include "editor/editor.h"

namespace brimstack {

// The 18 banner lines: four borders around three groups of credits, the version line and the
// title box.
std::vector<std::string> bannerLines();

// Everything before the first poll (the banner, the window, the bitmaps, the buttons, the first
// level, the atlas and the panels). Called once by runEditor. False, after saying why on the
// console, when the window cannot be opened. openingLevel, when given, answers the level prompt.
bool startEditor(Editor& editor, const std::string& openingLevel = {});

}  // namespace brimstack

#endif
