// One poll of the main loop on the headless editor with our 256 x 256 sample level, for each kind
// of held command: the dispatch and, when a command ran, the repaint of the controls that the
// loop does before the next poll. Each is compared with a memcpy of the bytes that poll writes.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "editor/edit_history.h"
#include "editor/fill_tools.h"
#include "editor/main_loop.h"
#include "level/level_file.h"
#include "store/recovery.h"

namespace brimstack::bench {

namespace {

// One held command, described by its mouse, its keys and the state it needs, so that sessionFor
// can rebuild the same starting point for the byte count and for each measured run. An empty
// `setup` means the state stays as start-up left it.
struct PollCase {
  std::string what;  // the case is named "poll: " and this
  // Passed unchanged to every poll of the case, so the buttons stay down and the pointer stays
  // put.
  MouseReading mouse;
  // Scan codes held down together. The first one matters beyond the poll itself:
  // registerEditorBenchmarks takes a case whose first key is F5 for the save.
  std::vector<int> keys;
  std::function<void(EditorState&)> setup;
};

MouseReading pointer(int x, int y, int buttons) { return MouseReading{x, y, 0, buttons}; }

// A point inside the map view's fifth cell of its fifth row, and one over no panel.
constexpr int kMapX = 100;
constexpr int kMapY = 100;
constexpr int kNowhereX = 380;
constexpr int kNowhereY = 560;

// Cells count from 1 and both corners belong to the block, so 1 to 20 is 20 cells each way.
void copyCorners(EditorState& state) {
  state.copyRegion.corner1 = {1, 1};
  state.copyRegion.corner2 = {20, 20};
}

std::vector<PollCase> pollCases() {
  return {
      {"paint a tile (left button in the map)",
       pointer(kMapX, kMapY, kLeftButton),
       {},
       [](EditorState& s) { s.currentTile = 100; }},
      {"paint an object (left button in the map)",
       pointer(kMapX, kMapY, kLeftButton),
       {},
       [](EditorState& s) { s.currentTile = 859; }},
      {"inspect (right button in the map)", pointer(kMapX, kMapY, kRightButton), {}, {}},
      {"link a door (middle button in the map)",
       pointer(kMapX, kMapY, kMiddleButton),
       {},
       [](EditorState& s) {
         s.doorSelection.doorCell = {5, 5};
       }},
      {"mark a corner (key 1 in the map)", pointer(kMapX, kMapY, 0), {scan::Digit1}, {}},
      {"copy a 20 x 20 block (key 3 in the map)",
       pointer(kMapX, kMapY, 0),
       {scan::Digit3},
       copyCorners},
      {"paste a 20 x 20 block (key 4 in the map)",
       pointer(kMapX, kMapY, 0),
       {scan::Digit4},
       copyCorners},
      {"page a row (left button on Up)",
       pointer(700, 108, kLeftButton),
       {},
       [](EditorState& s) { s.selectorFirst = 338; }},
      {"page (keypad plus)", pointer(kNowhereX, kNowhereY, 0), {scan::KeypadPlus}, {}},
      {"scroll (right arrow)", pointer(kNowhereX, kNowhereY, 0), {scan::Right}, {}},
      {"pick a tile (Tiles Selector)", pointer(430, 30, kLeftButton), {}, {}},
      {"pick a monster (Monster Selector)", pointer(430, 290, kLeftButton), {}, {}},
      {"idle (status panel printed)", pointer(kNowhereX, kNowhereY, 0), {}, {}},
      {"save (F5), status panel printed", pointer(kNowhereX, kNowhereY, 0), {scan::F5}, {}},
  };
}

// Starts a fresh session for every call, so edits one case makes in memory never reach the next.
std::unique_ptr<Session> sessionFor(const PollCase& poll) {
  std::unique_ptr<Session> session = startSession();
  // Calling an empty std::function throws, and several cases have no setup, hence the test.
  if (poll.setup) poll.setup(*session->state);
  // The bits stay set for the life of the session, so each poll finds the keys down again. `set`
  // throws on a code of scan::Count or above.
  for (int key : poll.keys) session->platform.held.set(static_cast<size_t>(key));
  return session;
}

// A poll as the main loop runs it: the dispatch, then the repaint when a command ran.
void runPoll(Editor& editor, const MouseReading& mouse) {
  // Any other outcome skips the repaint, so such a poll costs just the reading of the input and
  // its dispatch.
  if (dispatchPoll(editor, readPollInput(editor.platform, mouse)) == PollOutcome::CommandRan) {
    redrawControls(editor);
  }
}

// Counts the window pixels one poll writes, which becomes the size of its memcpy baseline.
// pixelsWritten runs the poll twice and needs both runs to do the same, yet a poll changes state
// and level: a scroll, for example, would start its second run from where the first left the view.
// Hence both are put back before each run.
size_t bytesOfPoll(const PollCase& poll) {
  std::unique_ptr<Session> session = sessionFor(poll);
  // Copied after the setup has run, so that restoring brings the setup's changes back too.
  const EditorState state = *session->state;
  const LevelGrid grid = *session->grid;
  Editor editor = session->editor();
  return pixelsWritten(session->platform.screen(), [&] {
    *session->state = state;
    *session->grid = grid;
    // The restoring above assigns into the session's own objects instead of replacing them, so the
    // editor made once before the runs still works on them.
    runPoll(editor, poll.mouse);
  });
}

}  // namespace

// The undo history's costs: recording the step of a paste that fills the view and of a stroke
// across it, and one undo of the paste; beside a memcpy of the values each step keeps.
void registerHistoryBenchmarks() {
  constexpr int kSide = 20;  // a block as large as the view
  // Times a whole step: begin, then the noting and writing of each cell, then end. Each cell is
  // noted before it is written, while it still holds its old value.
  const auto record = [](benchmark::State& state, EditAct act, int cells) {
    std::unique_ptr<Session> session = startSession();
    LevelGrid& grid = *session->grid;
    EditHistory history;
    int32_t value = 1;
    for (auto _ : state) {
      history.begin(act, grid);
      for (int k = 0; k < cells; ++k) {
        // Fills the block along h first: k = 0 is cell (1, 1), k = 19 is (20, 1), k = 20 is (1, 2)
        // and k = 399 is (20, 20). A stroke of 20 cells therefore stays on v = 1.
        const int h = 1 + k % kSide;
        const int v = 1 + k / kSide;
        history.noteCell(grid, h, v);
        grid.tilePlane[h][v] = value;
      }
      history.end(grid);
      // The next iteration must write something other than what this one left, or its step would
      // record no change.
      ++value;
      // Keeps the history from growing with the iteration count, which the benchmark library
      // chooses. The clearing is part of the timed loop.
      if (history.undoSteps() > 1000) history.clear();
    }
  };
  // 20 * 20 * 2 * 12 = 9600 bytes; the stroke's baseline below comes to 20 * 2 * 12 = 480.
  const size_t pasteBytes = size_t{kSide} * kSide * 2 * 12;
  // The bodies run long after this function has returned, so they capture `record` and the sizes
  // by value.
  registerPair(
      "undo step: record a 20 x 20 paste",
      [record](benchmark::State& state) { record(state, EditAct::Paste, kSide * kSide); },
      "memcpy of the values the paste's step keeps",
      [pasteBytes](benchmark::State& state) { memcpyBaseline(state, pasteBytes); }, Goal::none());
  registerPair(
      "undo step: record a stroke of 20 cells",
      [record](benchmark::State& state) { record(state, EditAct::Stroke, kSide); },
      "memcpy of the values the stroke's step keeps",
      [](benchmark::State& state) { memcpyBaseline(state, kSide * 2 * 12); }, Goal::none());
  registerPair(
      "undo of a 20 x 20 paste (and its redo)",
      [](benchmark::State& state) {
        std::unique_ptr<Session> session = startSession();
        LevelGrid& grid = *session->grid;
        EditHistory history;
        history.begin(EditAct::Paste, grid);
        for (int h = 1; h <= kSide; ++h) {
          for (int v = 1; v <= kSide; ++v) {
            history.noteCell(grid, h, v);
            // Adding 1 makes all 400 cells differ from what they held, whatever the sample level
            // has there.
            grid.tilePlane[h][v] += 1;
          }
        }
        history.end(grid);
        // The redo after each undo brings level and history back to where the iteration began, so
        // one recorded step serves every iteration.
        for (auto _ : state) {
          history.undo(grid);
          history.redo(grid);
        }
      },
      "memcpy of the values the paste's step keeps, twice",
      [pasteBytes](benchmark::State& state) { memcpyBaseline(state, 2 * pasteBytes); },
      Goal::none());
  registerPair(
      "Ctrl+F over a 256 x 256 level of one tile (each flood the whole level, one undo step)",
      [](benchmark::State& state) {
        std::unique_ptr<Session> session = startSession();
        LevelGrid& grid = *session->grid;
        grid.mapH = grid.mapV = 256;
        for (int h = 1; h <= 256; ++h) {
          for (int v = 1; v <= 256; ++v) grid.tilePlane[h][v] = 5;
        }
        Editor editor = session->editor();
        int tile = 5;
        for (auto _ : state) {
          // The level holds one tile throughout, so the fill must bring the other one: the first
          // iteration paints 6 over 5, the second 5 over 6.
          tile = tile == 5 ? 6 : 5;
          session->state->currentTile = tile;
          floodArea(editor, kMapX, kMapY);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes",
      [](benchmark::State& state) {
        memcpyBaseline(state, 2 * sizeof(int32_t) * kPlaneSize * kPlaneSize);
      },
      Goal::none());
  // The same flood without the view and mini-map drawn again: what the edit and its undo step
  // cost, and the undo of such a step; the level of one tile alternates between two tiles.
  const auto oneTileLevel = [](LevelGrid& grid) {
    grid.mapH = grid.mapV = 256;
    for (int h = 1; h <= 256; ++h) {
      for (int v = 1; v <= 256; ++v) grid.tilePlane[h][v] = 5;
    }
  };
  const Body bothPlanes = [](benchmark::State& state) {
    memcpyBaseline(state, 2 * sizeof(int32_t) * kPlaneSize * kPlaneSize);
  };
  // This pair names the same baseline as the one before it, and registerPair measures a baseline
  // name once. The two bodies must therefore go on copying the same number of bytes.
  registerPair(
      "Ctrl+F's edit of a 256 x 256 level (the flood, its paint and its undo step)",
      [oneTileLevel](benchmark::State& state) {
        std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
        oneTileLevel(*grid);
        EditHistory history;
        FloodWork flood;  // as the editor keeps it from fill to fill
        int tile = 5;
        for (auto _ : state) {
          tile = tile == 5 ? 6 : 5;
          // As Ctrl+F paints: the flood's tile is the one under the pointer.
          const int32_t held = grid->tilePlane[1][1];
          history.begin(EditAct::Fill, *grid);
          // The spans are found while the arguments are evaluated, before any cell is painted.
          // `held` is read earlier still, as the paint overwrites cell (1, 1).
          paintSpans(*grid, history, tile, floodedSpans(*grid, 1, 1, flood), held);
          history.end(*grid);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes", bothPlanes, Goal::ratioAtMost(3));
  registerPair(
      "undo of Ctrl+F over a 256 x 256 level (each undo with its redo)",
      [oneTileLevel](benchmark::State& state) {
        std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
        oneTileLevel(*grid);
        EditHistory history;
        history.begin(EditAct::Fill, *grid);
        FloodWork flood;
        // Recorded once, outside the timing: undo then turns the level from 6 back to 5 and redo
        // from 5 to 6.
        paintSpans(*grid, history, 6, floodedSpans(*grid, 1, 1, flood));
        history.end(*grid);
        for (auto _ : state) {
          history.undo(*grid);
          history.redo(*grid);
          benchmark::ClobberMemory();
        }
      },
      "memcpy of both planes there and back",
      [](benchmark::State& state) {
        const size_t bytes = 2 * sizeof(int32_t) * kPlaneSize * kPlaneSize;
        // Both buffers are filled before the loop, so no iteration pays for the first touch of
        // their memory.
        std::vector<uint8_t> from(bytes, 7);
        std::vector<uint8_t> to(bytes);
        for (auto _ : state) {
          std::memcpy(to.data(), from.data(), bytes);
          benchmark::ClobberMemory();
          std::memcpy(from.data(), to.data(), bytes);
          benchmark::ClobberMemory();
        }
      },
      Goal::ratioAtMost(2));
  registerPair(
      "recovery write of the 256 x 256 level",
      [](benchmark::State& state) {
        LevelGrid grid;
        loadLevel(grid, std::string(kLargeLevelName));
        // Built once, so the loop times the recovery write alone and not the making of the file's
        // bytes.
        const FileBytes bytes = levelFileBytes(grid);
        const std::string working = openFolder(".").folder.path();
        const RecoveryRun run = startRecoveryRun();
        for (auto _ : state) {
          // A run marked with an error is left out by SummaryReporter; if every repetition fails,
          // the case has no line in the summary.
          if (!writeRecovery(working, run, "LEVEL0bench-recovery.RVL", bytes)) {
            state.SkipWithError("failed");
          }
        }
        removeRecovery(working, run, "LEVEL0bench-recovery.RVL");
      },
      "saveLevel of the same level",
      [](benchmark::State& state) {
        LevelGrid grid;
        loadLevel(grid, std::string(kLargeLevelName));
        // Saves under a name of its own, so the sample level that other cases load is not
        // overwritten.
        for (auto _ : state) {
          if (!saveLevel(grid, "bench-save")) state.SkipWithError("failed");
        }
      },
      Goal::ratioAtMost(1.5));
}

void registerEditorBenchmarks() {
  registerHistoryBenchmarks();
  // Each body copies its `poll`, as the list lives only until this loop ends.
  for (const PollCase& poll : pollCases()) {
    const std::string name = "poll: " + poll.what;
    Body body = [poll](benchmark::State& state) {
      // The library may call a body several times while it settles the iteration count; each call
      // starts from a new session. Within a call, state carries over from poll to poll.
      std::unique_ptr<Session> session = sessionFor(poll);
      Editor editor = session->editor();
      for (auto _ : state) {
        runPoll(editor, poll.mouse);
        benchmark::ClobberMemory();
      }
    };
    // The mouse cases hold no key, so the emptiness test must come before front().
    const bool saves = !poll.keys.empty() && poll.keys.front() == scan::F5;
    if (saves) {
      // The save's cost is the disk's: compare it with the same bytes written and synced.
      registerPair(
          name, body, "open, write, fsync, close of the level's bytes (poll)",
          [](benchmark::State& state) {
            LevelGrid grid;
            loadLevel(grid, std::string(kLargeLevelName));
            const FileBytes bytes = levelFileBytes(grid);
            for (auto _ : state) {
              const int fd =
                  ::open("LEVEL0bench-poll.RVL", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
              if (::write(fd, bytes.data(), bytes.size()) < 0) state.SkipWithError("write failed");
              ::fsync(fd);
              ::close(fd);
            }
          },
          Goal::below(1e-3));
      // Skips the byte count below, so no save is run while the cases are being registered.
      continue;
    }
    // Runs the poll at registration, before anything is measured, because the baseline's name
    // contains the count.
    const size_t bytes = bytesOfPoll(poll);
    // The name also carries `what`: two polls that write equally many bytes would otherwise share
    // one baseline. The goal is the poll's own time, under 1 ms; the ratio is printed but not
    // judged.
    registerPair(
        name, body,
        "memcpy of the " + std::to_string(bytes) + " bytes it writes (" + poll.what + ")",
        [bytes](benchmark::State& state) { memcpyBaseline(state, bytes); }, Goal::below(1e-3));
  }
}

}  // namespace brimstack::bench
