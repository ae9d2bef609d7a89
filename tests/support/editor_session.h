// A fixture for whole-run tests: a fresh working folder holding our resource bitmaps,
// the editor's records, and the headless platform that drives the real start-up and main loop.
#ifndef BRIMSTACK_TEST_SUPPORT_EDITOR_SESSION_H
#define BRIMSTACK_TEST_SUPPORT_EDITOR_SESSION_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "drawing/tile_atlas.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "platform/headless/headless_platform.h"
#include "support/assets.h"
#include "support/level_test_folder.h"
#include "support/temporary_folder.h"

namespace brimstack {

// A copy of our committed resource bitmaps, made once per test program in a folder of its own,
// so that no test can change the committed files through a link. The folder goes when the
// program ends (the tests' children end by _exit or a kill, so no child takes it away).
class SharedResourcesFolder {
 public:
  SharedResourcesFolder() : path_(makeTemporaryFolder("brim-resources")) {
    layOutWorkFolder(path_, /*withLevels=*/false);
  }
  ~SharedResourcesFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  SharedResourcesFolder(const SharedResourcesFolder&) = delete;
  SharedResourcesFolder& operator=(const SharedResourcesFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& sharedResources() {
  static const SharedResourcesFolder folder;
  return folder.path();
}

// The window pixel at the middle of map cell (h, v) while the view starts at column and row 1.
constexpr int mapCellX(int h) { return 26 + 16 * (h - 1) + 8; }
constexpr int mapCellY(int v) { return 26 + 16 * (v - 1) + 8; }

class EditorSessionTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    LevelFolderTest::SetUp();
    shareFolder(sharedResources() / "BKResources", folder_ / "BKResources");
  }

  // Runs start-up and the main loop until the script runs out or the program ends.
  void run() { runEditor(platform, *state, *grid, *atlas); }
  Editor editor() { return Editor{platform, *state, *grid, *atlas}; }

  // A poll with the pointer at (x, y), these buttons and these keys held.
  static ScriptedPoll at(int x, int y, int buttons = 0, std::set<int> keys = {}) {
    ScriptedPoll poll;
    poll.mouse = {x, y, 0, buttons};
    poll.heldKeys = std::move(keys);
    return poll;
  }
  // A poll with the pointer in the window but over no panel, and these keys held.
  static ScriptedPoll holding(std::set<int> keys) { return at(380, 560, 0, std::move(keys)); }

  // A level of this size with the tile that tileAt gives each cell, and no objects.
  static LevelGrid levelOf(int width, int height, const std::function<int(int, int)>& tileAt) {
    LevelGrid level;
    level.mapH = width;
    level.mapV = height;
    level.header = buildHeader(width, height);
    for (int h = 1; h <= width; ++h) {
      for (int v = 1; v <= height; ++v) level.tilePlane[h][v] = tileAt(h, v);
    }
    return level;
  }
  // Saves a level of this size into the working folder, every tile `tile` and no objects.
  static void writeLevel(const std::string& name, int width, int height, int tile = 0) {
    ASSERT_TRUE(saveLevel(levelOf(width, height, [tile](int, int) { return tile; }), name));
  }

  // One whole run of its own, for tables of scripted cases within one test.
  struct Session {
    HeadlessPlatform platform;
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
    std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
    std::unique_ptr<TileAtlas> atlas = std::make_unique<TileAtlas>();
  };
  static std::unique_ptr<Session> runScript(const std::vector<ScriptedPoll>& polls,
                                            std::string_view typing = "1\r") {
    auto session = std::make_unique<Session>();
    session->platform.typeAtPrompt(typing);
    for (const ScriptedPoll& poll : polls) session->platform.addPoll(poll);
    runEditor(session->platform, *session->state, *session->grid, *session->atlas);
    return session;
  }

  HeadlessPlatform platform;
  std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
  std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
  std::unique_ptr<TileAtlas> atlas = std::make_unique<TileAtlas>();
};

}  // namespace brimstack

#endif
