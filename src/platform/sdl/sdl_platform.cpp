// The SDL2 backend. The editor draws into the shared Screen; this file only presents that frame
// through the palette and turns window events into the editor's input readings.
#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/argb_frame.h"
#include "platform/key_codes.h"

namespace brimstack {

namespace {

constexpr uint64_t kPresentIntervalMs = 16;

// Keys that type no character but reach the prompts as extended codes.
bool isExtendedKey(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) ||
         (code >= SDL_SCANCODE_INSERT && code <= SDL_SCANCODE_UP);
}

bool isInvisibleDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
          std::strcmp(driver, "evdev") == 0);
}

}  // namespace

SdlPlatform::SdlPlatform(std::string title) : title_(std::move(title)) {}

SdlPlatform::~SdlPlatform() {
  // After endProgram the window goes with the process: the display server removes it when the
  // connection closes. SDL's own teardown would race its second X connection, which may still be
  // sending a wake-up to the window, against the window's destruction; the BadWindow that follows
  // ends the process through Xlib with status 1 instead of the status asked for.
  if (!exitStatus()) closeWindow();
}

void SdlPlatform::consolePrint(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void SdlPlatform::reportProblem(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

bool SdlPlatform::openScreen(int width, int height, int, std::string& whyNot) {
  // Ctrl+C in the console must still stop the program; the window's close box must not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    whyNot = SDL_GetError();
    return false;
  }
  // When no display answers, SDL falls back to a driver that draws nowhere; the editor would then
  // wait at its level prompt in a window no one can see. Those drivers are used only when asked
  // for by name.
  if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    whyNot = "no display answered (is DISPLAY set?)";
    SDL_Quit();
    return false;
  }
  // The frame is drawn in software, so the window's own surface (shared memory on X11) shows it
  // as it is. A GPU renderer would load a whole OpenGL stack for one full-window copy; on a
  // machine without a GPU that is a software rasteriser and its compiler (under Xvfb: 105 MB
  // resident instead of 15, and some 70 ms more before the first prompt).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, 0);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    whyNot = SDL_GetError();
    closeWindow();
    return false;
  }
  SDL_StartTextInput();
  screen().reset();
  presentNow();
  return true;
}

void SdlPlatform::closeWindow() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);  // frees its surface too
  window_ = nullptr;
  SDL_Quit();
}

void SdlPlatform::presentNow() {
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) return;
  const uint32_t format = surface->format->format;
  const bool direct = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
                      surface->w == kScreenWidth && surface->h == kScreenHeight;
  if (direct) {
    // The usual case: 32-bit pixels of the window's size, written in place.
    if (SDL_LockSurface(surface) == 0) {
      convertToArgb(screen(), static_cast<uint32_t*>(surface->pixels), surface->pitch);
      SDL_UnlockSurface(surface);
    }
  } else {
    // Any other window format or size: our ARGB frame, converted and scaled by SDL.
    argbFrame_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    convertToArgb(screen(), argbFrame_.data(), kScreenWidth * 4);
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(argbFrame_.data(), kScreenWidth, kScreenHeight, 32,
                                           kScreenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (frame != nullptr) {
      SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(frame, nullptr, surface, nullptr);
      SDL_FreeSurface(frame);
    }
  }
  SDL_UpdateWindowSurface(window_);
  shownChange_ = screen().changeCount();
  lastPresentMs_ = SDL_GetTicks64();
  exposed_ = false;
}

void SdlPlatform::presentIfDue() {
  if (shownChange_ == screen().changeCount() && !exposed_) return;
  if (SDL_GetTicks64() - lastPresentMs_ < kPresentIntervalMs && !exposed_) return;
  presentNow();
}

void SdlPlatform::present() { presentIfDue(); }

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      queue_.push(typed::CloseRequest);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) queue_.push(typed::CloseRequest);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      break;
    case SDL_MOUSEWHEEL:
      wheel_ += event.wheel.y;
      break;
    case SDL_TEXTINPUT:
      for (const int code : typedCodesForText(event.text.text)) queue_.push(code);
      break;
    case SDL_KEYDOWN: {
      const SDL_Scancode code = event.key.keysym.scancode;
      if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
        queue_.push(typed::Enter);
      } else if (code == SDL_SCANCODE_BACKSPACE) {
        queue_.push(typed::Backspace);
      } else if (code == SDL_SCANCODE_ESCAPE) {
        queue_.push(27);
      } else if (isExtendedKey(code)) {
        queue_.push(typed::extended(setOneCodeForSdlScancode(code)));
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void SdlPlatform::waitUntil(uint64_t deadline, bool stopAtTypedKey) {
  for (;;) {
    pumpEvents();
    presentIfDue();
    if (stopAtTypedKey && !queue_.empty()) return;
    const uint64_t now = SDL_GetTicks64();
    if (now >= deadline) return;
    uint64_t wait = deadline - now;
    // A change not yet shown (held back by the 16 ms pace) wakes us when it falls due.
    if (shownChange_ != screen().changeCount()) {
      const uint64_t due = lastPresentMs_ + kPresentIntervalMs;
      wait = due > now ? std::min(wait, due - now) : 0;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<uint64_t>(wait, 1))) != 0) {
      handleEvent(event);
    }
  }
}

std::vector<Shortcut> SdlPlatform::takeShortcuts() { return {}; }

WheelSteps SdlPlatform::takeWheelSteps() { return {}; }

uint64_t SdlPlatform::nowMs() const { return SDL_GetTicks64(); }

void SdlPlatform::sleepMs(int ms) {
  waitUntil(SDL_GetTicks64() + static_cast<uint64_t>(ms), false);
}

MouseReading SdlPlatform::getMouse() {
  pumpEvents();
  presentIfDue();
  const bool active = window_ != nullptr && SDL_GetKeyboardFocus() == window_;
  if (!active || SDL_GetMouseFocus() != window_) return kNoPointer;
  int x = 0;
  int y = 0;
  const uint32_t state = SDL_GetMouseState(&x, &y);
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return kNoPointer;
  MouseReading reading;
  reading.x = x;
  reading.y = y;
  reading.wheel = wheel_;
  reading.buttons = ((state & SDL_BUTTON_LMASK) ? kLeftButton : 0) |
                    ((state & SDL_BUTTON_RMASK) ? kRightButton : 0) |
                    ((state & SDL_BUTTON_MMASK) ? kMiddleButton : 0);
  return reading;
}

bool SdlPlatform::keyDown(int scanCode) {
  if (scanCode < 0 || scanCode >= scan::Count) return false;
  if (window_ == nullptr || SDL_GetKeyboardFocus() != window_) return false;
  static const std::vector<std::vector<SDL_Scancode>> keysForCode = [] {
    std::vector<std::vector<SDL_Scancode>> table(scan::Count);
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
      const int setOne = setOneCodeForSdlScancode(code);
      if (setOne > 0) table[setOne].push_back(static_cast<SDL_Scancode>(code));
    }
    return table;
  }();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (SDL_Scancode code : keysForCode[scanCode]) {
    if (state[code] != 0) return true;
  }
  return false;
}

int SdlPlatform::waitTypedKey() {
  while (queue_.empty()) waitUntil(SDL_GetTicks64() + 1000, true);
  return queue_.pop();
}

void SdlPlatform::endProgram(int status) {
  Platform::endProgram(status);
  std::fflush(stdout);
}

}  // namespace brimstack
