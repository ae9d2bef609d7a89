// The room tools on the 256 x 256 sample level, as the editor runs them: Ctrl+V of a block as
// large as the level (one undo step, the view and mini-map drawn again), Ctrl+E of the level at
// its prompts (the step, the border moved, the whole screen drawn again) and F3 from match to
// match (the search, the view centred, the marks drawn). Each beside a memcpy of both planes.
#include <memory>
#include <string>
#include <utility>

#include "bench_support.h"
#include "editor/room_tools.h"
#include "level/level_rooms.h"

namespace brimstack::bench {

namespace {

constexpr size_t kBothPlanesBytes = 2 * sizeof(int32_t) * kPlaneSize * kPlaneSize;
// Over cell (5, 5) of the view at (1, 1).
constexpr int kMapX = 100;
constexpr int kMapY = 100;

void bothPlanes(benchmark::State& state) { memcpyBaseline(state, kBothPlanesBytes); }

// The undo history kept from growing to its bound over many iterations.
void keepHistorySmall(EditorState& state) {
  if (state.history.undoSteps() > 16) state.history.clear();
}

}  // namespace

void registerRoomBenchmarks() {
  registerPair(
      "Ctrl+V of a 256 x 256 block (one undo step, view and mini-map redrawn)",
      [](benchmark::State& state) {
        std::unique_ptr<Session> session = startSession();
        Editor editor = session->editor();
        LevelGrid& grid = *session->grid;
        // Two blocks pasted in turn, so that every paste changes every cell it writes.
        const CellBlock level = copyCells(grid, {1, 1, kLargeLevelSize, kLargeLevelSize});
        CellBlock other = level;
        for (int32_t& tile : other.tiles) tile = tile == 5 ? 6 : 5;
        session->state->rooms.block = level;
        for (auto _ : state) {
          state.PauseTiming();
          std::swap(session->state->rooms.block, other);
          keepHistorySmall(*session->state);
          state.ResumeTiming();
          pasteRoom(editor, kMapX - 64, kMapY - 64);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes", bothPlanes, Goal::below(1e-3));
  registerPair(
      "Ctrl+E of a 256 x 256 level (one undo step, the screen redrawn)",
      [](benchmark::State& state) {
        std::unique_ptr<Session> session = startSession();
        Editor editor = session->editor();
        bool smaller = true;
        for (auto _ : state) {
          state.PauseTiming();
          session->platform.typeAtPrompt(smaller ? "250\r240\r" : "256\r256\r");
          keepHistorySmall(*session->state);
          state.ResumeTiming();
          resizeLevelAtPrompts(editor);
          smaller = !smaller;
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes", bothPlanes, Goal::below(1e-3));
  registerPair(
      "F3 over a 256 x 256 level (the next bat, the view centred, the marks drawn)",
      [](benchmark::State& state) {
        std::unique_ptr<Session> session = startSession();
        Editor editor = session->editor();
        session->state->currentTile = 860;
        for (auto _ : state) {
          findCurrentTile(editor, true);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes", bothPlanes, Goal::below(1e-3));
}

}  // namespace brimstack::bench
