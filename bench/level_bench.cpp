// The level file cases on our 256 x 256 sample level: load and save through the file layer, each
// beside the bare system calls on the same bytes, and the in-memory reader and writer beside a
// memcpy of the file's bytes.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "level/level_file.h"

namespace brimstack::bench {

namespace {

// Registers pairs of timed cases, a level operation first and its plain system-call or memcpy
// baseline second, plus one sum over two of the operations. The cases capture nothing: the
// baselines take their data or its size from one shared encoding of the sample level, while the
// level cases work on a LevelGrid of their own made before the timed loop. The sum refers to its
// parts by name, so the pairs' titles serve as keys as well as labels.
const std::string kSavedName = "bench-save";
const std::string kRawFile = "LEVEL0bench-raw.RVL";

// Encodes the loaded grid on the first call and keeps the result in a function-local static, so
// later calls cost no load and the reference stays valid while benchmarks run.
const FileBytes& largeLevelFile() {
  static const FileBytes bytes = [] {
    LevelGrid grid;
    loadLevel(grid, std::string(kLargeLevelName));
    return levelFileBytes(grid);
  }();
  return bytes;
}

// Called while the titles are built, so the sample level is loaded and encoded during
// registration, before a case here is timed.
std::string bytesOfTheFile() { return std::to_string(largeLevelFile().size()) + " bytes"; }

}  // namespace

void registerLevelBenchmarks() {
  registerPair(
      "loadLevel 256 x 256",
      [](benchmark::State& state) {
        auto grid = std::make_unique<LevelGrid>();
        for (auto _ : state) {
          loadLevel(*grid, std::string(kLargeLevelName));
          // Makes the compiler treat the grid's memory as observed, so the stores of a load cannot
          // be dropped as unused.
          benchmark::ClobberMemory();
        }
        if (grid->mapH != kLargeLevelSize) state.SkipWithError("the sample level is not 256 wide");
      },
      "open, read, close of its " + bytesOfTheFile(),
      [](benchmark::State& state) {
        const std::string path = levelFileName(kLargeLevelName);
        std::vector<uint8_t> buffer(largeLevelFile().size());
        for (auto _ : state) {
          const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
          size_t filled = 0;
          // A read may return fewer bytes than asked, so each pass continues at the offset
          // reached.
          while (filled < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
            // Covers end of file (0) and failure (-1); a negative count must not reach the cast to
            // size_t below.
            if (n <= 0) break;
            filled += static_cast<size_t>(n);
          }
          ::close(fd);
          benchmark::DoNotOptimize(buffer.data());
        }
      },
      Goal::ratioAtMost(3));

  registerPair(
      "saveLevel 256 x 256 (temp file, fsync, rename, fsync)",
      [](benchmark::State& state) {
        auto grid = std::make_unique<LevelGrid>();
        loadLevel(*grid, std::string(kLargeLevelName));
        for (auto _ : state) {
          if (!saveLevel(*grid, kSavedName)) state.SkipWithError("saveLevel failed");
        }
      },
      "open, write, fsync, close of its " + bytesOfTheFile(),
      [](benchmark::State& state) {
        const FileBytes& bytes = largeLevelFile();
        for (auto _ : state) {
          // O_TRUNC empties the file on each iteration, so every pass writes the full length from
          // the start.
          const int fd = ::open(kRawFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
          size_t written = 0;
          while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += static_cast<size_t>(n);
          }
          ::fsync(fd);
          ::close(fd);
        }
      },
      Goal::none());
  // These strings repeat the titles of the two pairs above; renaming a pair means changing it here
  // too.
  registerSum("loadLevel + saveLevel 256 x 256",
              {"loadLevel 256 x 256", "saveLevel 256 x 256 (temp file, fsync, rename, fsync)"},
              Goal::below(5e-3));

  // The "(reader)" and "(writer)" endings keep the two memcpy baselines, otherwise titled alike,
  // distinct.
  registerPair(
      "readLevelBytes 256 x 256 (in memory)",
      [](benchmark::State& state) {
        auto grid = std::make_unique<LevelGrid>();
        const FileBytes& bytes = largeLevelFile();
        for (auto _ : state) {
          readLevelBytes(*grid, bytes);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of the file's " + bytesOfTheFile() + " (reader)",
      [](benchmark::State& state) { memcpyBaseline(state, largeLevelFile().size()); },
      Goal::ratioAtMost(4));

  registerPair(
      "levelFileBytes 256 x 256 (in memory)",
      [](benchmark::State& state) {
        auto grid = std::make_unique<LevelGrid>();
        loadLevel(*grid, std::string(kLargeLevelName));
        for (auto _ : state) {
          // The result is created and destroyed inside the loop, so its allocation and release
          // count in the time.
          FileBytes bytes = levelFileBytes(*grid);
          benchmark::DoNotOptimize(bytes.data());
        }
      },
      "memcpy of the file's " + bytesOfTheFile() + " (writer)",
      [](benchmark::State& state) { memcpyBaseline(state, largeLevelFile().size()); },
      Goal::ratioAtMost(4));
}

}  // namespace brimstack::bench
