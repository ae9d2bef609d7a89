// One present of the SDL backend without a window: the 8-bit frame converted through the palette
// into the 32-bit pixels of the window's texture, beside a memcpy of the bytes it writes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/argb_frame.h"

namespace brimstack::bench {

namespace {

constexpr size_t kArgbBytes = size_t{kScreenWidth} * kScreenHeight * 4;

}  // namespace

void registerPresentBenchmarks() {
  registerPair(
      "convertToArgb (the frame of a present)",
      [](benchmark::State& state) {
        const std::unique_ptr<Session> session = startSession();
        std::vector<uint32_t> texture(kArgbBytes / 4);
        for (auto _ : state) {
          convertToArgb(session->platform.screen(), texture.data(), kScreenWidth * 4);
          benchmark::DoNotOptimize(texture.data());
          benchmark::ClobberMemory();
        }
      },
      "memcpy of the texture's " + std::to_string(kArgbBytes) + " bytes",
      [](benchmark::State& state) { memcpyBaseline(state, kArgbBytes); }, Goal::none());
  // At --scale 4 each frame pixel is a block of 16 window pixels: the whole frame is what an
  // exposed window costs, the most one present writes.
  registerPair(
      "convertRectToArgb at scale 4 (the whole frame)",
      [](benchmark::State& state) {
        const std::unique_ptr<Session> session = startSession();
        std::vector<uint32_t> surface(kArgbBytes / 4 * 16);
        for (auto _ : state) {
          convertRectToArgb(session->platform.screen(), {0, 0, kScreenWidth, kScreenHeight}, 4,
                            surface.data(), kScreenWidth * 4 * 4);
          benchmark::DoNotOptimize(surface.data());
          benchmark::ClobberMemory();
        }
      },
      "memcpy of its " + std::to_string(kArgbBytes * 16) + " bytes",
      [](benchmark::State& state) { memcpyBaseline(state, kArgbBytes * 16); }, Goal::none());
}

}  // namespace brimstack::bench
