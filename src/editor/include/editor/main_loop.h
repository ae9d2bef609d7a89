// The main loop: repaint the fixed controls, then poll every 30 ms and run at most one command per
// poll, found by a fixed sequence of tests on the pointer, the buttons and the held keys.
#ifndef BRIMSTACK_EDITOR_MAIN_LOOP_H
#define BRIMSTACK_EDITOR_MAIN_LOOP_H

#include <bitset>
#include <vector>

#include "editor/editor.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace brimstack {

enum class ScrollDirection { ScrollLeft = 1, ScrollRight = 2, ScrollUp = 3, ScrollDown = 4 };

// What one poll did: ran a command (the loop repaints the controls), nothing, or ended the program.
enum class PollOutcome { CommandRan, Idle, Ended };

// The divider, the two paging buttons, the exit icon and the current-tile preview.
void redrawControls(Editor& editor);
// Moves the edit zone one cell within the map, then redraws the map view either way.
void scrollEditZone(Editor& editor, ScrollDirection direction);
// The keys the poll's tests and what runs around them look at: the keypad's paging, F9, F8, the
// copy keys, the arrows, F5, F10, and Shift for the wheel.
constexpr int kDispatchKeys[] = {
    scan::KeypadMinus, scan::KeypadPlus, scan::F9,        scan::F8,
    scan::Digit1,      scan::Digit2,     scan::Digit3,    scan::Digit4,
    scan::Left,        scan::Right,      scan::Up,        scan::Down,
    scan::F5,          scan::F10,        scan::LeftShift, scan::RightShift};

// One poll's input, read once: the pointer, each key of kDispatchKeys (by set-1 scan code), and
// the shortcuts pressed since the last poll.
struct PollInput {
  MouseReading mouse;
  std::bitset<128> held;
  std::vector<Shortcut> shortcuts;
  bool holds(int scanCode) const { return held.test(static_cast<size_t>(scanCode)); }
};
// Reads the poll's keys and shortcuts from the platform, each once, beside this pointer reading.
PollInput readPollInput(Platform& platform, const MouseReading& reading);
// The tests of one poll on its input, in their fixed order: the paging buttons, the keypad's
// paging, F9 and F8, the map operations, the selectors, the arrows; then F5, the status panel
// and the end of the program.
PollOutcome dispatchPoll(Editor& editor, const PollInput& input);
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
