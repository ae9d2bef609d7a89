// The SDL2 backend: a real window showing the shared 800 x 600 8-bit screen through its palette,
// each pixel as a block of 1 to 4 window pixels a side; held keys as set-1 scan codes, the
// typed-key queue fed from the window's key presses, Ctrl shortcuts and wheel notches as data.
// It presents only when the frame changed, at most every 16 ms, so an idle editor sleeps. The
// system's requests to end reach the editor as data too (termination_watch.h).
#ifndef BRIMSTACK_PLATFORM_SDL_SDL_PLATFORM_H
#define BRIMSTACK_PLATFORM_SDL_SDL_PLATFORM_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/line_input.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace brimstack {

// For tests: while set, each lock of the window's surface that a present takes fails, as a
// display's may.
void failSurfaceLocksForTests(bool fail);

// The set-1 scan code (1..127) for an SDL scan code, 0 for keys without one.
int setOneCodeForSdlScancode(int sdlScancode);

// The window's scale: each picture pixel is shown as a scale x scale block of window pixels.
constexpr int kMaxWindowScale = 4;
// Asks for the largest scale whose window fits the display's usable area (at least 1).
constexpr int kFitDisplayScale = 0;

class SdlPlatform : public Platform {
 public:
  // scale is 1..kMaxWindowScale, or kFitDisplayScale; openScreen settles it. The window's class
  // (its app id on Wayland) is windowClass, so that desktops tie it to the menu entry of that name.
  SdlPlatform(std::string title, std::string windowClass, int scale = 1);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void consolePrint(std::string_view line) override;
  void reportProblem(std::string_view line) override;
  bool openScreen(int width, int height, int bitsPerPixel, std::string& whyNot) override;
  MouseReading getMouse() override;
  bool keyDown(int scanCode) override;
  // Shortcuts and wheel notches made while a prompt waits are dropped: the prompt takes neither,
  // and the editing after it must not act on them late.
  std::vector<Shortcut> takeShortcuts() override;
  WheelSteps takeWheelSteps() override;
  void sleepMs(int ms) override;
  uint64_t nowMs() const override;
  void present() override;
  bool takePress() override;
  void setWindowTitle(std::string_view title) override;
  void endProgram(int status) override;
  // SIGINT, SIGTERM and SIGHUP (on Windows the console's events) once the window is open; before
  // that they end the program as they would any other.
  std::optional<int> terminationRequested() const override;
  // The keys of the events pumped so far, up to the poll that saw F9 or F8 held; events still
  // waiting in the system's queue are not pumped first, as they came after that poll.
  void dropTypedKeys() override { queue_.clear(); }

  // For tests: what the window's surface holds, one pixel a value (0xRRGGBB), row by row; empty
  // without a window.
  std::vector<uint32_t> surfacePixelsForTests() const;

 protected:
  int waitTypedKey() override;

 private:
  void pumpEvents();
  void handleEvent(const SDL_Event& event);
  // Waits for events until the deadline (SDL ticks), presenting changes as they become due.
  void waitUntil(uint64_t deadline, bool stopAtTypedKey);
  void presentIfDue();
  void presentNow();
  void closeWindow();

  SDL_Window* window_ = nullptr;
  std::vector<uint32_t> argbFrame_;  // the frame at our scale, for an unusual window surface
  // The frame and palette the window shows, so that a present converts and sends only what
  // changed; empty until the first present, and again when the window must be drawn whole.
  std::vector<uint8_t> shownPixels_;
  Palette shownPalette_{};
  const void* shownSurface_ = nullptr;
  uint64_t openedMs_ = 0;                        // when the window was opened
  static constexpr uint64_t kSettlingMs = 1000;  // whole frames only, for this long after  // the
                                                 // window surface that shownPixels_ went to
  std::string windowClass_;
  int scale_ = 1;
  TypedKeyQueue queue_;
  std::vector<Shortcut> shortcuts_;
  WheelSteps wheelSteps_;
  bool pressed_ = false;   // a key pressed or a button clicked since takePress, not at a prompt
  bool atPrompt_ = false;  // inside waitTypedKey: Escape is a prompt key only then
  uint64_t shownChange_ = UINT64_MAX;
  uint64_t lastPresentMs_ = 0;
  int wheel_ = 0;
  bool exposed_ = false;
};

}  // namespace brimstack

#endif
