// What the benchmarks share: the working folder with our resource bitmaps and sample levels, a
// started headless editor, the memcpy baseline, and the pairing of every case with the baseline
// it is compared with, so that the summary can print the ratio and the goal.
#ifndef BRIMSTACK_BENCH_BENCH_SUPPORT_H
#define BRIMSTACK_BENCH_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <bitset>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/tile_atlas.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "level/level_grid.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"

namespace brimstack::bench {

// The committed sample level of 256 x 256 cells.
constexpr std::string_view kLargeLevelName = "3";
constexpr int kLargeLevelSize = 256;

// The headless platform with held keys set directly, so that a poll can be repeated without a
// script (the scripted polls of HeadlessPlatform are used up one by one).
class BenchPlatform : public HeadlessPlatform {
 public:
  bool keyDown(int scanCode) override {
    return scanCode >= 0 && scanCode < scan::Count && held.test(static_cast<size_t>(scanCode));
  }
  std::bitset<scan::Count> held;
};

// An editor after the real start-up in the working folder, with a level chosen at the prompt.
struct Session {
  BenchPlatform platform;
  std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
  std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
  std::unique_ptr<TileAtlas> atlas = std::make_unique<TileAtlas>();
  Editor editor() { return Editor{platform, *state, *grid, *atlas}; }
};
std::unique_ptr<Session> startSession(std::string_view levelName = kLargeLevelName);

// Our tile sheet as start-up loads it, and the atlas cut from it (both built once, read only).
const ImageBlock& resourceTileSheet();
const TileAtlas& resourceAtlas();

// The number of window pixels a drawing writes: it is run twice, on a frame filled with 200 and
// on one filled with 201, and every pixel that differs from the fill in either run was written.
// The drawing must do the same both times (restore any state it changes in `draw` itself).
size_t pixelsWritten(Screen& screen, const std::function<void()>& draw);

// The baseline of most cases: one memcpy of this many bytes between two buffers.
void memcpyBaseline(benchmark::State& state, size_t bytes);

// What a case must reach: nothing, a ratio to its baseline, or a time per iteration.
struct Goal {
  enum class Kind { None, RatioAtMost, SecondsBelow };
  Kind kind = Kind::None;
  double limit = 0;
  static Goal none() { return {}; }
  static Goal ratioAtMost(double ratio) { return {Kind::RatioAtMost, ratio}; }
  static Goal below(double seconds) { return {Kind::SecondsBelow, seconds}; }
};

using Body = std::function<void(benchmark::State&)>;

// Registers the case and then its baseline, so that they run one after the other in the same run;
// the summary prints the case's time, the baseline's, their ratio and whether the goal is met.
void registerPair(const std::string& name, Body body, const std::string& baselineName,
                  Body baseline, Goal goal);
// A line of the summary for the sum of the times of cases registered before it.
void registerSum(const std::string& name, std::vector<std::string> parts, Goal goal);

// Each area's cases, registered by main in this order.
void registerDrawingBenchmarks();
void registerLevelBenchmarks();
void registerLevelToolBenchmarks();
void registerEditorBenchmarks();
void registerRoomBenchmarks();
void registerPresentBenchmarks();

}  // namespace brimstack::bench

#endif
