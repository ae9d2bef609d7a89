// The level tool's picture with the door links beside the same picture without them, on our
// 256 x 256 sample level and on one with a door in every 16th cell, to show what --links costs:
// each chunk of the render traces every line that crosses it, so the cost grows with the links'
// lengths (the second case shows how far; it has no goal, no level of ours comes near it). Then
// the PNG render bands: on every core beside one thread, and zlib's levels 1 and 9 beside the 6
// render uses, each with its file's size as a counter; the bands when the process may run on
// one processor alone (as under taskset -c 0), beside one thread. Last, diff and merge of two
// 256 x 256 levels as whole processes, as git runs them, beside a cat of the files they read.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "level/door_code.h"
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
        level->objectPlane[h][v] = *doorCodeForExit(1 + (h * 37) % 127, 1 + (v * 91) % 255);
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

// Runs the program with its output and errors thrown away and waits for it; false when it could
// not be started or was killed. Its exit status is not judged: diff and merge give 1 for news.
bool runProcess(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

void processCase(benchmark::State& state, const std::vector<std::string>& words) {
  for (auto _ : state) {
    if (!runProcess(words)) {
      state.SkipWithError(("cannot run " + words[0]).c_str());
      return;
    }
  }
}

// The sample level and two edits of it in rooms of their own, as two designers' branches hold
// them: a block of tiles repainted on one, monsters placed and a door moved on the other.
void writeBranchLevels() {
  static const bool written = [] {
    LevelGrid ours = sampleLevel();
    LevelGrid theirs = sampleLevel();
    for (int v = 20; v < 60; ++v) {
      for (int h = 20; h < 60; ++h) ours.tilePlane[h][v] = 1 + (h + v) % 7;
    }
    for (int v = 150; v < 200; v += 3) {
      for (int h = 150; h < 200; h += 5) theirs.objectPlane[h][v] = 2;
    }
    theirs.tilePlane[200][200] = 44;
    for (const auto& [name, grid] :
         {std::pair{"BASE.RVL", &sampleLevel()}, std::pair{"OURS.RVL", &std::as_const(ours)},
          std::pair{"THEIRS.RVL", &std::as_const(theirs)}}) {
      const FileBytes bytes = levelFileBytes(*grid);
      std::ofstream(name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return true;
  }();
  (void)written;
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

  // As git runs them: diff for git diff's view of two versions, merge as the merge driver. The
  // merge writes its result to /dev/null, as cat does; the case beside it writes a file, replaced
  // and flushed to the disk as every save is, which costs what the disk asks (no goal).
  const std::string tool = BRIMSTACK_LEVEL_TOOL;
  const auto process = [](std::vector<std::string> words) {
    return [words](benchmark::State& state) {
      writeBranchLevels();
      processCase(state, words);
    };
  };
  registerPair("brimstack-level diff OURS THEIRS, 256 x 256 (process)",
               process({tool, "diff", "OURS.RVL", "THEIRS.RVL"}), "cat OURS THEIRS (process)",
               process({"cat", "OURS.RVL", "THEIRS.RVL"}), Goal::ratioAtMost(3));
  registerPair("brimstack-level merge BASE OURS THEIRS -o /dev/null (process)",
               process({tool, "merge", "BASE.RVL", "OURS.RVL", "THEIRS.RVL", "-o", "/dev/null"}),
               "cat BASE OURS THEIRS (process)",
               process({"cat", "BASE.RVL", "OURS.RVL", "THEIRS.RVL"}), Goal::ratioAtMost(3));
  registerPair("brimstack-level merge BASE OURS THEIRS -o MERGED, flushed (process)",
               process({tool, "merge", "BASE.RVL", "OURS.RVL", "THEIRS.RVL", "-o", "MERGED.RVL"}),
               "cat BASE OURS THEIRS (process)",
               process({"cat", "BASE.RVL", "OURS.RVL", "THEIRS.RVL"}), Goal::none());
}

}  // namespace brimstack::bench
