// The shared pieces of the benchmarks: the started editor, the resource atlas and the memcpy
// baseline.
#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "editor/main_loop.h"
#include "editor/startup.h"

namespace brimstack::bench {

// The level name and its closing carriage return are queued before startEditor runs, so the prompt
// finds its answer waiting. The controls are painted once here, so that the first measured poll
// starts from a drawn screen.
std::unique_ptr<Session> startSession(std::string_view levelName) {
  auto session = std::make_unique<Session>();
  session->platform.typeAtPrompt(std::string(levelName) + "\r");
  Editor editor = session->editor();
  startEditor(editor);
  redrawControls(editor);
  return session;
}

// The path is relative, so the first call must come after main's WorkFolder has changed the
// current folder. The palette only serves the loader and is dropped.
const ImageBlock& resourceTileSheet() {
  static const ImageBlock sheet = [] {
    ImageBlock loaded(kTileSheetBytes);
    Palette palette = defaultPalette();
    loadResourceBitmap("BKResources\\RVLTILES.bmp", loaded.bytes(), palette);
    return loaded;
  }();
  return sheet;
}

const TileAtlas& resourceAtlas() {
  static const TileAtlas atlas = [] {
    TileAtlas built;
    auto screen = std::make_unique<Screen>();
    buildTileAtlas(*screen, built, resourceTileSheet().bytes());
    return built;
  }();
  return atlas;
}

// One fill would miss a pixel drawn in the fill's own value: a pixel drawn as 200 matches the
// first fill but not the second, so it still counts. An untouched pixel reads 200, then 201.
size_t pixelsWritten(Screen& screen, const std::function<void()>& draw) {
  std::vector<uint8_t> first;
  for (const int fill : {200, 201}) {
    screen.drawLine(0, 0, kScreenWidth - 1, kScreenHeight - 1, fill, LineShape::FilledBox);
    draw();
    // Only the first pass is copied, because the second fill overwrites the screen; the second
    // result is read from the screen itself.
    if (first.empty()) {
      first.assign(screen.pixels().begin(), screen.pixels().end());
    }
  }
  size_t written = 0;
  const std::span<const uint8_t> second = screen.pixels();
  for (size_t i = 0; i < second.size(); ++i) {
    if (first[i] != 200 || second[i] != 201) ++written;
  }
  return written;
}

void memcpyBaseline(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes);
  for (size_t i = 0; i < bytes; ++i) from[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    // Nothing reads the copy, so without these two barriers the compiler could drop the memcpy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace brimstack::bench
