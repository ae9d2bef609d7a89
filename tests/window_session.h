// A harness for real-window tests: its own Xvfb server on a free display, the SDL editor started
// in a working folder on it, driven by xdotool, and screenshots read back as RGB pixels.
#ifndef BRIMSTACK_TESTS_WINDOW_SESSION_H
#define BRIMSTACK_TESTS_WINDOW_SESSION_H

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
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

// The headless screen as a user would see it: each index through the palette in force.
RgbImage screenToRgb(const Screen& screen);
// Pixels that differ between two pictures of the same size (all, if the sizes differ).
long long countDifferences(const RgbImage& a, const RgbImage& b);

class XvfbServer {
 public:
  XvfbServer();  // starts the server; throws std::runtime_error when it cannot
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
  // Starts the editor binary in the folder on the server's display and waits for its window.
  EditorWindow(const XvfbServer& server, const std::filesystem::path& editor,
               const std::filesystem::path& workFolder);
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
  // Holds the key for about this long (the editor sees it in several polls).
  void holdKey(const std::string& keysym, std::chrono::milliseconds length);
  void typeText(const std::string& text);
  void closeBox();  // asks the window to close, as its close box does

  RgbImage screenshot();
  // Screenshots until one matches (no pixel differs) or the time runs out; returns the last
  // difference count (0 on a match).
  long long waitForPicture(const RgbImage& expected, std::chrono::milliseconds limit);
  // Waits for the process to end; its exit status, or nothing when it still runs at the limit.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  // What the editor wrote on standard output so far.
  std::string consoleOutput() const;
  const std::string& windowId() const { return windowId_; }

 private:
  void xdotool(const std::string& arguments);

  std::string display_;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
  std::filesystem::path outputFile_;
  std::string windowId_;
};

// Runs a shell command with DISPLAY set; its standard output, or throws on failure.
std::string runOnDisplay(const std::string& display, const std::string& command);

}  // namespace brimstack

#endif
