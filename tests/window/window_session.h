// A harness for real-window tests: its own Xvfb server on a free display, the SDL editor started
// in a working folder on it, driven by xdotool, and screenshots read back as palette indices.
#ifndef BRIMSTACK_TESTS_WINDOW_WINDOW_SESSION_H
#define BRIMSTACK_TESTS_WINDOW_WINDOW_SESSION_H

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace brimstack {

// An RGB picture, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture as palette indices, top row first; -1 for a colour the palette does not hold.
struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<int> indices;
  int at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

// A rectangle of window pixels, both corners included.
struct Region {
  int left = 0;
  int top = 0;
  int right = kScreenWidth - 1;
  int bottom = kScreenHeight - 1;
};
constexpr Region kWholeWindow{};

// The palette's exact inverse: each colour becomes the lowest index that holds it, so entries of
// the same colour, which no screenshot can tell apart, read alike.
IndexImage toIndices(const RgbImage& picture, const Palette& palette);
// The headless screen by the same rule: each pixel as the lowest index of its colour.
IndexImage screenIndices(const Screen& screen);
// Pixels of the region that differ; every pixel of the region when the sizes differ.
long long countDifferences(const IndexImage& a, const IndexImage& b, Region region = kWholeWindow);
// Empty when the region matches; otherwise how many pixels differ, the box around them and the
// first of them, for a failure message.
std::string describeDifferences(const IndexImage& actual, const IndexImage& expected,
                                Region region = kWholeWindow);

class XvfbServer {
 public:
  // Starts the server, with a screen of this size, on a display it picks; throws
  // std::runtime_error when it cannot.
  explicit XvfbServer(int width = 1024, int height = 768);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class EditorWindow {
 public:
  // Starts the editor binary with these options in the folder on the server's display and waits
  // for its window. BRIMSTACK_EDITOR_COMMAND, when set, names the command that starts the editor
  // instead (such as "scripts/wine-run.sh build-windows/brimstack-editor.exe").
  EditorWindow(const XvfbServer& server, const std::filesystem::path& editor,
               const std::filesystem::path& workFolder,
               const std::vector<std::string>& options = {});
  ~EditorWindow();  // kills the editor if it still runs
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // xdotool commands on the editor's window (pointer positions are window pixels).
  void focus();
  void movePointer(int x, int y);
  void buttonDown(int button);  // 1 left, 2 middle, 3 right (X numbering)
  void buttonUp(int button);
  void keyDown(const std::string& keysym);
  void keyUp(const std::string& keysym);
  // A press and release of each key in turn, as xdotool key takes them ("ctrl+z Escape").
  void pressKeys(const std::string& keysyms);
  void typeText(const std::string& text);
  // The text, then Enter.
  void typeLine(const std::string& text);
  // Asks the window to close as a window manager does for its close box: a WM_DELETE_WINDOW
  // message (xdotool's windowclose would destroy the window instead).
  void closeBox();

  RgbImage screenshot();
  // A screenshot through this palette.
  IndexImage picture(const Palette& palette);
  // Screenshots until the region matches the headless screen or the time runs out; empty on a
  // match, otherwise the last difference (describeDifferences). At a scale above 1 the window
  // must show every pixel of the screen as a scale x scale block; the region is in screen pixels.
  std::string waitForPicture(const Screen& expected, std::chrono::milliseconds limit,
                             Region region = kWholeWindow, int scale = 1);
  // Waits for the process to end; its exit status, or nothing when it still runs at the limit.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  // Ends the editor at once with SIGKILL, as a crash would: nothing of its own runs after it.
  void killNow();
  // Sends the editor this signal, as kill(1) or a closed terminal would, and returns at once.
  void sendSignal(int signal);
  // True once the editor has ended by a signal's own action (its status then reads as 128 + the
  // signal) rather than by returning a status from main.
  bool endedBySignal() const { return endedBySignal_; }
  // What the editor wrote on standard output and on standard error so far.
  std::string consoleOutput() const;
  std::string errorOutput() const;
  const std::string& windowId() const { return windowId_; }

 private:
  void xdotool(const std::string& arguments);
  // Takes the status waitpid gave for the editor's end, as a shell would report it.
  void noteEnd(int waitStatus);

  std::string display_;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
  bool endedBySignal_ = false;
  std::filesystem::path outputFile_;
  std::filesystem::path errorFile_;
  std::string windowId_;
};

// Tests the condition every 50 ms until it holds (true) or the time runs out (false).
bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit);

// Runs a shell command with DISPLAY set; its standard output, or throws on failure.
std::string runOnDisplay(const std::string& display, const std::string& command);

}  // namespace brimstack

#endif
