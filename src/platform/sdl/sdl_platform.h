// The SDL2 backend: a real 800 x 600 window showing the shared 8-bit screen through its palette,
// held keys as set-1 scan codes, and the typed-key queue fed from the window's key presses.
// It presents only when the frame changed, at most every 16 ms, so an idle editor sleeps.
#ifndef BRIMSTACK_PLATFORM_SDL_SDL_PLATFORM_H
#define BRIMSTACK_PLATFORM_SDL_SDL_PLATFORM_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/line_input.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace brimstack {

// The set-1 scan code (1..127) for an SDL scan code, 0 for keys without one.
int setOneCodeForSdlScancode(int sdlScancode);

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(std::string title);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void consolePrint(std::string_view line) override;
  void reportProblem(std::string_view line) override;
  bool openScreen(int width, int height, int bitsPerPixel, std::string& whyNot) override;
  MouseReading getMouse() override;
  bool keyDown(int scanCode) override;
  std::vector<Shortcut> takeShortcuts() override;
  WheelSteps takeWheelSteps() override;
  void sleepMs(int ms) override;
  uint64_t nowMs() const override;
  void present() override;
  void endProgram(int status) override;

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

  std::string title_;
  SDL_Window* window_ = nullptr;
  std::vector<uint32_t> argbFrame_;  // only for a window surface we cannot write directly
  TypedKeyQueue queue_;
  uint64_t shownChange_ = UINT64_MAX;
  uint64_t lastPresentMs_ = 0;
  int wheel_ = 0;
  bool exposed_ = false;
};

}  // namespace brimstack

#endif
