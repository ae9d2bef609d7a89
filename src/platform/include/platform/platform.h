// The narrow interface between the editor and its machine: console, window, input, timing and
// the end of the program. Two backends implement it: SdlPlatform (a real window) and
// HeadlessPlatform (memory, scripted input). Drawing itself lives in Screen, which both share.
#ifndef BRIMSTACK_PLATFORM_PLATFORM_H
#define BRIMSTACK_PLATFORM_PLATFORM_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace brimstack {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// One poll's pointer. While the window is inactive or the pointer lies outside it there is no
// pointer: all four fields are -1, and the questions below say so rather than reading -1 as
// every button held.
struct MouseReading {
  int x = -1;
  int y = -1;
  int wheel = -1;
  int buttons = -1;  // bits: 1 left, 2 right, 4 middle

  bool hasPointer() const { return x >= 0 && y >= 0 && buttons >= 0; }
  // True when the pointer is in the window and this button (kLeftButton...) is held.
  bool holds(int button) const { return hasPointer() && (buttons & button) != 0; }
};
// The reading with no pointer.
constexpr MouseReading kNoPointer{};

// Editing shortcuts beyond the keys the main loop tests with keyDown: Ctrl+Z, and Ctrl+Y or
// Ctrl+Shift+Z; Ctrl+R brings kept work of an earlier run back; Ctrl+B fills the block between
// the copy corners, Ctrl+F floods the area under the pointer, Ctrl+Shift+F replaces the tile under
// the pointer by the current one throughout that block. Each press, and for undo and redo
// each repeat the system makes while the keys stay down, arrives once (a held Ctrl+R, Ctrl+B or
// Ctrl+F arrives once). Tab and Shift+Tab visit the next and the previous door (repeats count);
// F2 turns the door links overlay on or off (once a press); F1 shows the list of keys (once a
// press). Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste a block with its objects, Ctrl+E resizes
// the level (each once a press); F3 and Shift+F3 find the next and the previous cell holding the
// current tile (repeats count). None of them reaches the typed-key queue.
enum class Shortcut {
  Undo,
  Redo,
  RecoverKeptWork,
  FillBlock,
  FloodArea,
  ReplaceInBlock,
  NextDoor,
  PreviousDoor,
  ToggleLinks,
  CopyRoom,
  CutRoom,
  PasteRoom,
  ResizeLevel,
  FindNext,
  FindPrevious,
  ShowKeys,
};

// Mouse-wheel notches: dy > 0 away from the user, dx > 0 to the right (a horizontal wheel or a
// tilted one).
struct WheelSteps {
  int dx = 0;
  int dy = 0;
};

// The status of a program that the system asked to end with this signal: 128 + its number, as a
// POSIX shell reports a program the signal killed (130 for SIGINT, 143 for SIGTERM, 129 for
// SIGHUP), so that a script that sent it reads the end it expects.
constexpr int terminationStatus(int signal) { return 128 + signal; }

class Platform {
 public:
  virtual ~Platform() = default;

  // A line and a line break on the program's console; used only before the window opens.
  virtual void consolePrint(std::string_view line) = 0;
  // A line on the console's error stream: something the user asked for that did not happen
  // ("cannot save LEVEL01.RVL: read-only file system"). Usable at any time.
  virtual void reportProblem(std::string_view line) = 0;
  // Opens (or, headless, starts) the 800 x 600 8-bit window: cleared, default palette, cursor 1, 1.
  // False when no window could be opened; whyNot then says why, and nothing else may be called
  // but the console functions.
  virtual bool openScreen(int width, int height, int bitsPerPixel, std::string& whyNot) = 0;
  Screen& screen() { return screen_; }

  // Pointer position, wheel count and button bits; all -1 while the window is inactive or the
  // pointer lies outside the drawing area.
  virtual MouseReading getMouse() = 0;
  // True while the key with this set-1 scan code (0..127) is held in the active window.
  virtual bool keyDown(int scanCode) = 0;
  // The shortcut presses and the wheel notches since the last call, oldest first.
  virtual std::vector<Shortcut> takeShortcuts() = 0;
  virtual WheelSteps takeWheelSteps() = 0;
  // A plain wait; a backend with a window keeps it up to date meanwhile.
  virtual void sleepMs(int ms) = 0;
  // Milliseconds since the platform started: real time on a window, the time slept headless.
  virtual uint64_t nowMs() const = 0;
  // Shows the frame now if it changed since it was last shown (used by long drawings such as the
  // tile cutting, so that a user sees the progress).
  virtual void present() = 0;
  // True when a key was pressed or a button clicked since the last call, however briefly: a tap
  // shorter than a poll shows in no keyDown. Headless, never: a scripted poll holds its keys.
  virtual bool takePress() { return false; }
  // The window's title (UTF-8), which says what it holds; a backend with a window shows it there.
  virtual void setWindowTitle(std::string_view title) { windowTitle_ = title; }
  const std::string& windowTitle() const { return windowTitle_; }
  // Ends the program with this status: running() turns false, and the editor returns the status
  // from main, where the window goes with the process. The first status asked for holds.
  virtual void endProgram(int status) {
    if (!exitStatus_) exitStatus_ = status;
  }
  // The status endProgram was given; empty while the program runs.
  std::optional<int> exitStatus() const { return exitStatus_; }
  // False once the program has ended (headless: also when its script has run out).
  virtual bool running() const { return !exitStatus_; }
  // The signal by which the system asked the program to end, once it has: SIGINT, SIGTERM or
  // SIGHUP; on Windows SIGINT for Ctrl+C, SIGBREAK for Ctrl+Break and SIGTERM for the console
  // closing, a logoff or a shutdown. The first request holds. The editor then ends as F10 does, its
  // unsaved work kept, with terminationStatus; a prompt waiting for a key stops waiting.
  virtual std::optional<int> terminationRequested() const { return std::nullopt; }

  // The prompts: print the prompt at the cursor, edit a line from the typed-key queue, move to
  // the next row; inputLine gives the first item as text, inputNumber as a number, or -1 (which no
  // prompt takes) when the line holds a character that is not printable ASCII. When no key can
  // come (the script has run out, the program is asked to end) the line ends as typed so far.
  std::string inputLine(std::string_view prompt);
  int inputNumber(std::string_view prompt);
  // The same, but Escape backs out of the prompt: nothing (the line stays as typed on screen). A
  // request to end the program backs out too, so that the program ends with the level it had.
  std::optional<std::string> inputLineOrEscape(std::string_view prompt);
  std::optional<int> inputNumberOrEscape(std::string_view prompt);
  // Forgets the keys typed so far and not yet read: a level command calls it as it opens its
  // prompts, so that digits pressed on the map (the copy corners) never start a level's name.
  // Keys that arrive later, typed at the prompt, are read as usual.
  virtual void dropTypedKeys() = 0;

 protected:
  // Waits for the next typed key (taking the queued ones first); negative when no input can ever
  // come (headless, script exhausted) or the system has asked the program to end.
  virtual int waitTypedKey() = 0;

 private:
  std::optional<std::string> readLine(std::string_view prompt, bool escapable);
  Screen screen_;
  std::optional<int> exitStatus_;
  std::string windowTitle_;
};

}  // namespace brimstack

#endif
