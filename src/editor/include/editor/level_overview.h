// Seeing the whole level: the mini-map and the view it moves, the door visits of Tab and
// Shift+Tab, the links overlay of F2, and the notices of doors that need a look.
#ifndef BRIMSTACK_EDITOR_LEVEL_OVERVIEW_H
#define BRIMSTACK_EDITOR_LEVEL_OVERVIEW_H

#include <string>

#include "editor/editor.h"
#include "level/cell_address.h"
#include "platform/platform.h"

namespace brimstack {

// Redraws the mini-map from the level and the view as they stand, its picture of the level made
// again when the level may have changed beyond the view, else its view's cells painted again.
void redrawMiniMap(Editor& editor);
// The view's first column and row nearest (ezoneX, ezoneY) within the arrow keys' limits.
CellAddress viewStartWithinLimits(const LevelGrid& grid, int ezoneX, int ezoneY);
// Moves the view so that the cell is as near its middle as those limits allow, and redraws the
// map view (and the mini-map with it) when it moved; true when it did.
bool centreViewOn(Editor& editor, CellAddress cell);
// A left click or drag at (x, y) in the mini-map's area centres the view on the cell there.
void moveViewByMiniMap(Editor& editor, const MouseReading& mouse);
// Tab (forward) and Shift+Tab: selects the next or previous door of the level in rows of V, then
// H, wrapping around, as inspecting it would (the current tile stays), centres the view on it and
// tells it on the additions' notice row, with its problem when it has one.
void visitDoor(Editor& editor, bool forward);
// F2: the links overlay on or off, on the map view and the mini-map.
void toggleDoorLinks(Editor& editor);
// Tells the door's problem on the additions' notice row after an inspect selected it; a door
// without one leaves the row as it is.
void tellInspectedDoor(Editor& editor);
// The notice a level gets when it is chosen: how many doors need a look; empty when none do.
std::string doorsNeedingALookNotice(const LevelGrid& grid);

}  // namespace brimstack

#endif
