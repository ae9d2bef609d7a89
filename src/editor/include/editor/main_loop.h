// The main loop: repaint the fixed controls, then poll every 30 ms and run at most one command per
// poll, found by a fixed sequence of tests on the pointer, the buttons and the held keys.
#ifndef BRIMSTACK_EDITOR_MAIN_LOOP_H
#define BRIMSTACK_EDITOR_MAIN_LOOP_H

#include "editor/editor.h"
#include "platform/platform.h"

namespace brimstack {

enum class ScrollDirection { ScrollLeft = 1, ScrollRight = 2, ScrollUp = 3, ScrollDown = 4 };

// What one poll did: ran a command (the loop repaints the controls), nothing, or ended the program.
enum class PollOutcome { CommandRan, Idle, Ended };

// The divider, the two paging buttons, the exit icon and the current-tile preview.
void redrawControls(Editor& editor);
// Moves the edit zone one cell within the map, then redraws the map view either way.
void scrollEditZone(Editor& editor, ScrollDirection direction);
// The tests of one poll on this pointer reading, in their fixed order.
PollOutcome dispatchPoll(Editor& editor, const MouseReading& reading);
// Entered once at the end of start-up; returns only when the program has ended.
void runMainLoop(Editor& editor);

// The pointer areas; every test is strict on all four sides. The selectors' areas are the
// drawing code's own (insideTileSelector, insideMonsterSelector).
bool inUpButton(int x, int y);
bool inDownButton(int x, int y);
bool inMapGate(int x, int y);
bool inExitArea(int x, int y);

}  // namespace brimstack

#endif
