// The SDL backend's presents, on SDL's dummy video driver (a window surface in memory, no
// display): a frame that did not reach the window is sent again, whole, by the next present.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/argb_frame.h"
#include "platform/sdl/sdl_platform.h"
#include "support/environment.h"

namespace brimstack {
namespace {

// What the window shows of the frame when it is all there: its ARGB without the alpha byte.
std::vector<uint32_t> wholeFrame(const Screen& screen) {
  std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight);
  convertRectToArgb(screen, {0, 0, kScreenWidth, kScreenHeight}, 1, pixels.data(),
                    kScreenWidth * 4);
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// Past the presents' pace, so that the next present is due.
void waitForThePace() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

// SDL's dummy driver for the life of one test, the variable as it was afterwards.
class DummyVideoDriver {
 public:
  DummyVideoDriver() {
    if (const char* previous = std::getenv("SDL_VIDEODRIVER")) driver_ = previous;
    setEnvironment("SDL_VIDEODRIVER", "dummy");
  }
  ~DummyVideoDriver() {
    if (driver_) {
      setEnvironment("SDL_VIDEODRIVER", *driver_);
    } else {
      unsetEnvironment("SDL_VIDEODRIVER");
    }
  }

 private:
  std::optional<std::string> driver_;
};

TEST(SdlPresentTest, AFrameWhoseSurfaceLockFailedIsSentAgainWhole) {
  const DummyVideoDriver dummy;
  {
    SdlPlatform platform("present test", "present-test");
    std::string whyNot;
    ASSERT_TRUE(platform.openScreen(kScreenWidth, kScreenHeight, 8, whyNot)) << whyNot;
    ASSERT_EQ(platform.surfacePixelsForTests(), wholeFrame(platform.screen()));

    // Drawn, presented while the lock fails, then presented again once it works: the drawing is
    // shown, although the frame has not changed since the failed present.
    for (int x = 100; x < 300; ++x) platform.screen().setPixel(x, 200, kTextColour);
    failSurfaceLocksForTests(true);
    waitForThePace();
    platform.present();
    failSurfaceLocksForTests(false);
    EXPECT_NE(platform.surfacePixelsForTests(), wholeFrame(platform.screen()));
    waitForThePace();
    platform.present();
    EXPECT_EQ(platform.surfacePixelsForTests(), wholeFrame(platform.screen()));
  }
}

// The first frame (the level prompt) is sent by the first present, not held to the pace from the
// window's opening.
TEST(SdlPresentTest, TheFirstFrameIsSentAtOnce) {
  const DummyVideoDriver dummy;
  SdlPlatform platform("present test", "present-test");
  std::string whyNot;
  ASSERT_TRUE(platform.openScreen(kScreenWidth, kScreenHeight, 8, whyNot)) << whyNot;
  for (int x = 100; x < 300; ++x) platform.screen().setPixel(x, 200, kTextColour);
  platform.present();
  EXPECT_EQ(platform.surfacePixelsForTests(), wholeFrame(platform.screen()));
}

}  // namespace
}  // namespace brimstack
