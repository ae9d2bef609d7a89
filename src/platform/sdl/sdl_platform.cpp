// The SDL2 backend. The editor draws into the shared Screen; this file only presents that frame
// through the palette, at the window's scale, and turns window events into the editor's input
// readings.
#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/argb_frame.h"
#include "platform/icon_file.h"
#include "platform/key_codes.h"
#include "program_icon.h"
#include "termination_watch.h"

namespace brimstack {

namespace {

// The window's icon: the 48 x 48 picture of our icon file, a size docks and title bars scale
// well from. A file without it leaves the system's icon.
void showProgramIcon(SDL_Window* window) {
  std::optional<IconPicture> icon = iconPictureFromIco(programIconFile(), 48);
  if (!icon) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->argb.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

constexpr uint64_t kPresentIntervalMs = 16;
// How long a prompt waits for events at a time before it looks for a request to end: a signal
// need not wake SDL's wait, and the main loop sees one as soon (it polls every 30 ms).
constexpr uint64_t kPromptWaitMs = 30;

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

// The largest scale at which a window of this size fits the usable area (the screen less panels
// and docks) of the display it opens on; 1 when even that does not fit or the display says nothing.
int scaleToFit(int width, int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = kMaxWindowScale;
  while (scale > 1 && (width * scale > usable.w || height * scale > usable.h)) --scale;
  return scale;
}

bool locksFail = false;  // set by tests only

int lockSurface(SDL_Surface* surface) {
  if (locksFail) return SDL_SetError("the window's surface cannot be locked");
  return SDL_LockSurface(surface);
}

}  // namespace

void failSurfaceLocksForTests(bool fail) { locksFail = fail; }

std::vector<uint32_t> SdlPlatform::surfacePixelsForTests() const {
  std::vector<uint32_t> pixels;
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
    return pixels;
  }
  pixels.reserve(static_cast<size_t>(surface->w) * surface->h);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      uint8_t red = 0;
      uint8_t green = 0;
      uint8_t blue = 0;
      SDL_GetRGB(row[x], surface->format, &red, &green, &blue);
      pixels.push_back(uint32_t{red} << 16 | uint32_t{green} << 8 | blue);
    }
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

SdlPlatform::SdlPlatform(std::string title, std::string windowClass, int scale)
    : windowClass_(std::move(windowClass)), scale_(scale) {
  Platform::setWindowTitle(title);
}

void SdlPlatform::setWindowTitle(std::string_view title) {
  Platform::setWindowTitle(title);
  if (window_ == nullptr) return;
  // On X11, SDL converts the title through the C library's multibyte locale, which stays "C" in
  // a program that never sets one, and there a title beyond ASCII (the dash after the level's
  // name) is dropped. A UTF-8 locale is taken for the call alone; elsewhere it changes nothing.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  SDL_SetWindowTitle(window_, windowTitle().c_str());
  std::setlocale(LC_CTYPE, previous.c_str());
}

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
  // The window's close box must not stop the program. SIGINT, SIGTERM and SIGHUP do, once the
  // unsaved work is kept: they are ours (watchTerminationRequests below), not turned into SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL 2 takes the window's class on X11, and its app id on Wayland, from these; one the user
  // set stays.
  if (!windowClass_.empty()) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass_.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass_.c_str(), 0);
  }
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
  scale_ = scale_ == kFitDisplayScale ? scaleToFit(width, height)
                                      : std::clamp(scale_, 1, kMaxWindowScale);
  window_ = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width * scale_, height * scale_, 0);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    whyNot = SDL_GetError();
    closeWindow();
    return false;
  }
  showProgramIcon(window_);
  SDL_StartTextInput();
  screen().reset();
  openedMs_ = SDL_GetTicks64();
  watchTerminationRequests();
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
  const int width = kScreenWidth * scale_;
  const int height = kScreenHeight * scale_;
  const bool direct = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
                      surface->w == width && surface->h == height;
  bool shown = true;
  if (direct) {
    // The usual case: 32-bit pixels of the window's size, written in place, each an exact block
    // at a scale above 1 (a stretching blit's rounding need not give every pixel the same number
    // of columns). Only the bands that changed since the last present are converted and sent:
    // a scroll redraws the map view, not the window, and at --scale 4 the window is 16 times the
    // frame's pixels.
    const Screen& frame = screen();
    // A window exposed, a palette changed or a surface made anew must be drawn whole; so must
    // every frame of the window's first second, since an update sent before the display server
    // has mapped the window is lost, and not every server says when it has.
    const bool settling = SDL_GetTicks64() - openedMs_ < kSettlingMs;
    if (exposed_ || settling || surface != shownSurface_ || !(shownPalette_ == frame.palette())) {
      shownPixels_.clear();
    }
    shownSurface_ = surface;
    const std::vector<FrameRect> changed = changedRects(frame, shownPixels_);
    std::vector<SDL_Rect> sent;
    if (!changed.empty()) {
      if (lockSurface(surface) != 0) {
        shown = false;
      } else {
        for (const FrameRect& rect : changed) {
          convertChangedToArgb(frame, shownPixels_, rect, scale_,
                               static_cast<uint32_t*>(surface->pixels), surface->pitch);
          sent.push_back(
              {rect.x * scale_, rect.y * scale_, rect.width * scale_, rect.height * scale_});
        }
        SDL_UnlockSurface(surface);
      }
    }
    if (shown && !sent.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size())) != 0) {
      shown = false;
    }
    if (shown) {
      shownPixels_.assign(frame.pixels().begin(), frame.pixels().end());
      shownPalette_ = frame.palette();
    } else {
      shownPixels_.clear();
    }
  } else {
    // Any other window format or size: our ARGB frame at our scale, converted by SDL, and
    // stretched (nearest neighbour) should the window have been given another size.
    shownPixels_.clear();
    argbFrame_.resize(static_cast<size_t>(width) * height);
    convertRectToArgb(screen(), {0, 0, kScreenWidth, kScreenHeight}, scale_, argbFrame_.data(),
                      width * 4);
    uint32_t* argb = argbFrame_.data();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(argb, width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    shown = frame != nullptr;
    if (frame != nullptr) {
      SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
      shown = SDL_BlitScaled(frame, nullptr, surface, nullptr) == 0;
      SDL_FreeSurface(frame);
    }
    shown = shown && SDL_UpdateWindowSurface(window_) == 0;
  }
  // A frame that did not reach the window is not the one it shows: the next present, paced as
  // any other, sends the whole frame again rather than wait for the next change.
  if (shown) shownChange_ = screen().changeCount();
  lastPresentMs_ = SDL_GetTicks64();
  exposed_ = false;
}

void SdlPlatform::presentIfDue() {
  if (shownChange_ == screen().changeCount() && !exposed_) return;
  // The pace counts from the last frame shown; before the first there is none to count from, and
  // the first prompt goes at once rather than 16 ms after SDL started.
  const bool nothingShown = shownChange_ == UINT64_MAX;
  if (!nothingShown && SDL_GetTicks64() - lastPresentMs_ < kPresentIntervalMs && !exposed_) {
    return;
  }
  presentNow();
}

void SdlPlatform::present() { presentIfDue(); }

bool SdlPlatform::takePress() { return std::exchange(pressed_, false); }

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      queue_.push(typed::CloseRequest);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) queue_.push(typed::CloseRequest);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      break;
    case SDL_MOUSEWHEEL: {
      wheel_ += event.wheel.y;
      // A wheel turned at a prompt is not kept for the editing after it.
      if (atPrompt_) break;
      const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      wheelSteps_.dx += sign * event.wheel.x;
      wheelSteps_.dy += sign * event.wheel.y;
      break;
    }
    case SDL_TEXTINPUT:
      // Text typed with Ctrl held is a shortcut's letter (or a control character), never a name.
      if ((SDL_GetModState() & KMOD_CTRL) != 0) break;
      for (const int code : typedCodesForText(event.text.text)) queue_.push(code);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!atPrompt_) pressed_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const SDL_Scancode code = key.scancode;
      if (!atPrompt_ && event.key.repeat == 0) pressed_ = true;
      // Shortcuts go by the letter the layout gives the key, not by its place, so that Ctrl+Z is
      // the Z key on a German keyboard too. Repeats count: held, they step on a step a repeat.
      // One pressed at a prompt is dropped, as the prompt takes no shortcuts.
      if ((key.mod & KMOD_CTRL) != 0 && (key.sym == SDLK_z || key.sym == SDLK_y)) {
        const bool redo = key.sym == SDLK_y || (key.mod & KMOD_SHIFT) != 0;
        if (!atPrompt_) shortcuts_.push_back(redo ? Shortcut::Redo : Shortcut::Undo);
        break;
      }
      // Bringing kept work back is one decision: the keyboard's repeat of a held Ctrl+R is not a
      // second one.
      if ((key.mod & KMOD_CTRL) != 0 && key.sym == SDLK_r) {
        if (!atPrompt_ && event.key.repeat == 0) shortcuts_.push_back(Shortcut::RecoverKeptWork);
        break;
      }
      // A fill is one press, as Ctrl+R is: a held key fills once.
      if ((key.mod & KMOD_CTRL) != 0 && (key.sym == SDLK_b || key.sym == SDLK_f)) {
        if (!atPrompt_ && event.key.repeat == 0) {
          const bool shift = (key.mod & KMOD_SHIFT) != 0;
          shortcuts_.push_back(key.sym == SDLK_b ? Shortcut::FillBlock
                               : shift           ? Shortcut::ReplaceInBlock
                                                 : Shortcut::FloodArea);
        }
        break;
      }
      // Tab walks the doors, a repeat a door; F2 shows or hides their links. Neither is typed.
      if (code == SDL_SCANCODE_TAB) {
        if (!atPrompt_) {
          const bool back = (key.mod & KMOD_SHIFT) != 0;
          shortcuts_.push_back(back ? Shortcut::PreviousDoor : Shortcut::NextDoor);
        }
        break;
      }
      // The room keys and the resize are one press each, as the fills are; F3 steps a match a
      // repeat, as Tab steps a door.
      if ((key.mod & KMOD_CTRL) != 0 &&
          (key.sym == SDLK_c || key.sym == SDLK_x || key.sym == SDLK_v || key.sym == SDLK_e)) {
        if (!atPrompt_ && event.key.repeat == 0) {
          shortcuts_.push_back(key.sym == SDLK_c   ? Shortcut::CopyRoom
                               : key.sym == SDLK_x ? Shortcut::CutRoom
                               : key.sym == SDLK_v ? Shortcut::PasteRoom
                                                   : Shortcut::ResizeLevel);
        }
        break;
      }
      if (code == SDL_SCANCODE_F3) {
        if (!atPrompt_) {
          const bool back = (key.mod & KMOD_SHIFT) != 0;
          shortcuts_.push_back(back ? Shortcut::FindPrevious : Shortcut::FindNext);
        }
        break;
      }
      if (code == SDL_SCANCODE_F2) {
        if (!atPrompt_ && event.key.repeat == 0) shortcuts_.push_back(Shortcut::ToggleLinks);
        break;
      }
      if (code == SDL_SCANCODE_F1) {
        if (!atPrompt_ && event.key.repeat == 0) shortcuts_.push_back(Shortcut::ShowKeys);
        break;
      }
      if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
        queue_.push(typed::Enter);
      } else if (code == SDL_SCANCODE_BACKSPACE) {
        queue_.push(typed::Backspace);
      } else if (code == SDL_SCANCODE_ESCAPE) {
        // Escape backs out of the prompt it is pressed at; kept from editing, it would back out
        // of the next F9 or F8 prompt as soon as that opened.
        if (atPrompt_) queue_.push(typed::Escape);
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
    // A frame already due is sent before the events are read, so that the first prompt shows
    // without waiting for the window's first events; one they ask for (an exposure) follows at
    // once.
    presentIfDue();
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

std::vector<Shortcut> SdlPlatform::takeShortcuts() { return std::exchange(shortcuts_, {}); }

WheelSteps SdlPlatform::takeWheelSteps() { return std::exchange(wheelSteps_, {}); }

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
  if (x < 0 || y < 0 || x >= kScreenWidth * scale_ || y >= kScreenHeight * scale_) {
    return kNoPointer;
  }
  // Window pixels back to picture pixels: the block a pointer is in is the pixel it points at.
  MouseReading reading;
  reading.x = x / scale_;
  reading.y = y / scale_;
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
  atPrompt_ = true;
  while (queue_.empty() && !terminationRequested()) {
    waitUntil(SDL_GetTicks64() + kPromptWaitMs, true);
  }
  atPrompt_ = false;
  // Once the program is asked to end, no key it waits for matters any more.
  if (terminationRequested()) return -1;
  return queue_.pop();
}

void SdlPlatform::endProgram(int status) {
  Platform::endProgram(status);
  std::fflush(stdout);
  terminationHandled();
}

std::optional<int> SdlPlatform::terminationRequested() const {
  const int signal = requestedTerminationSignal();
  if (signal == 0) return std::nullopt;
  return signal;
}

}  // namespace brimstack
