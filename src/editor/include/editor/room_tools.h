// Whole rooms: Ctrl+C and Ctrl+X take the block between the copy corners with its objects and
// doors, Ctrl+V puts it down at the cell under the pointer with its doors' exits moved along,
// Ctrl+E resizes the level at the width and height prompts, F3 and Shift+F3 visit the cells that
// hold the current tile with the matches marked on the mini-map. Each edit one undo step, each
// command told on the additions' notice row.
#ifndef BRIMSTACK_EDITOR_ROOM_TOOLS_H
#define BRIMSTACK_EDITOR_ROOM_TOOLS_H

#include <string>

#include "editor/editor.h"
#include "editor/main_loop.h"
#include "level/level_rooms.h"

namespace brimstack {

// Ctrl+C: the level's cells between the copy corners (in either order) into the room block.
void copyRoom(Editor& editor);
// Ctrl+X: the same, then every one of those cells gets tile 0 and no object.
void cutRoom(Editor& editor);
// Ctrl+V with the pointer at (x, y) over a cell of the level: the room block with its first cell
// there, clipped to the level. Elsewhere, says where to point.
void pasteRoom(Editor& editor, int x, int y);
// Ctrl+E: asks the new width at "X=" and height at "Y=" (each 1 to 256, asked again otherwise;
// Escape backs out) and resizes the level in place, cells keeping their places.
void resizeLevelAtPrompts(Editor& editor);
// F3 (forward) and Shift+F3: the next or previous cell after the edit cell, in rows of V then H
// and wrapping, that holds the current tile (a Monster Selector tile: its object; the door tile:
// any door); the view centres on it and the edit cell moves there.
void findCurrentTile(Editor& editor, bool forward);
// What F3 looks for with this current tile, or nothing when the tile places nothing to look for.
std::optional<FindTarget> findTargetFor(int tile);
// The mini-map's marks of the last find go with the poll's edit or any command but F3 and the
// view's moves (arrows, paging, the wheel, the mini-map).
void forgetFindMarksUnlessLooking(Editor& editor, const PollInput& input, PollOutcome outcome);
// Draws the find's marks over the mini-map, when there are any.
void drawFindMarks(Editor& editor);

}  // namespace brimstack

#endif
