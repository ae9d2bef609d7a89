// The level tool's picture with the door links beside the same picture without them, on our
// 256 x 256 sample level and on one with a door in every 16th cell, to show what --links costs:
// each chunk of the render traces every line that crosses it, so the cost grows with the links'
// lengths (the second case shows how far; it has no goal, no level of ours comes near it). Then
// the PNG render bands: on every core beside one thread, and zlib's levels 1 and 9 beside the 6
// render uses, each with its file's size as a counter; and the bands when the process may run on
// one processor alone (as under taskset -c 0), beside one thread.
#include <sched.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bench_support.h"
#include "level/level_file.h"
#include "level_tool/level_render.h"
#include "level_tool/png_bands.h"
#include "platform/screen.h"

namespace brimstack::bench {

namespace {

// The colour hardly matters to the time; 13 is the one our sheet gives the links.
constexpr uint8_t kLinkColour = 13;

const LevelGrid& sampleLevel() {
  static const std::unique_ptr<LevelGrid> grid = [] {
    auto level = std::make_unique<LevelGrid>();
    loadLevel(*level, std::string(kLargeLevelName));
    return level;
  }();
  return *grid;
}

// The sample level with 4,096 doors, each leading to a cell far across the level: many long
// lines, each crossing many chunks of the render.
const LevelGrid& manyDoorsLevel() {
  static const std::unique_ptr<LevelGrid> grid = [] {
    auto level = std::make_unique<LevelGrid>(sampleLevel());
    for (int v = 2; v <= kLargeLevelSize; v += 4) {
      for (int h = 2; h <= kLargeLevelSize; h += 4) {
        level->objectPlane[h][v] = doorCodeFor(1 + (h * 37) % 127, 1 + (v * 91) % 255);
      }
    }
    return level;
  }();
  return *grid;
}

void renderCase(benchmark::State& state, const LevelGrid& grid, bool links) {
  const std::optional<uint8_t> colour = links ? std::optional<uint8_t>(kLinkColour) : std::nullopt;
  for (auto _ : state) {
    const LevelPicture picture = renderLevel(grid, resourceAtlas(), true, 1, colour);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}

void pngCase(benchmark::State& state, const BandWork& work) {
  const Palette palette = defaultPalette();
  size_t bytes = 0;
  for (auto _ : state) {
    const PngBytes png =
        renderLevelPng(sampleLevel(), resourceAtlas(), palette, true, 1, std::nullopt, work);
    bytes = png.bytes.size();
    benchmark::DoNotOptimize(png.bytes.data());
  }
  state.counters["file_bytes"] = double(bytes);
}

// pngCase with the benchmark's thread (and so the helpers it starts) kept to its first processor,
// as under taskset -c 0.
void onOneProcessor(benchmark::State& state, const BandWork& work) {
  cpu_set_t all;
  if (::sched_getaffinity(0, sizeof all, &all) != 0) {
    state.SkipWithError("no affinity mask");
    return;
  }
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ::sched_setaffinity(0, sizeof one, &one);
  pngCase(state, work);
  ::sched_setaffinity(0, sizeof all, &all);
}

BandWork withLevel(int level) {
  BandWork work;
  work.level = level;
  return work;
}

}  // namespace

void registerLevelToolBenchmarks() {
  registerPair(
      "renderLevel 256 x 256 --links (LEVEL03, 16 doors)",
      [](benchmark::State& state) { renderCase(state, sampleLevel(), true); },
      "renderLevel 256 x 256 (LEVEL03)",
      [](benchmark::State& state) { renderCase(state, sampleLevel(), false); },
      Goal::ratioAtMost(2));
  registerPair(
      "renderLevel 256 x 256 --links (4,096 doors)",
      [](benchmark::State& state) { renderCase(state, manyDoorsLevel(), true); },
      "renderLevel 256 x 256 (4,096 doors)",
      [](benchmark::State& state) { renderCase(state, manyDoorsLevel(), false); }, Goal::none());
  registerPair(
      "renderLevelPng LEVEL03, bands on every core",
      [](benchmark::State& state) { pngCase(state, {}); }, "renderLevelPng LEVEL03, one thread",
      [](benchmark::State& state) { pngCase(state, BandWork{1}); }, Goal::none());
  // The threads follow from the processors allowed; the baseline runs one on the same one.
  registerPair(
      "renderLevelPng LEVEL03, bands on the one processor allowed",
      [](benchmark::State& state) { onOneProcessor(state, {}); },
      "renderLevelPng LEVEL03, one thread on it",
      [](benchmark::State& state) { onOneProcessor(state, BandWork{1}); }, Goal::ratioAtMost(1.05));
  for (const int level : {1, 9}) {
    registerPair(
        "renderLevelPng LEVEL03, zlib " + std::to_string(level),
        [level](benchmark::State& state) { pngCase(state, withLevel(level)); },
        "renderLevelPng LEVEL03, zlib 6", [](benchmark::State& state) { pngCase(state, {}); },
        Goal::none());
  }
}

}  // namespace brimstack::bench
