// A fixture for the level tests that touch files: each test runs in a fresh empty folder that is
// the working directory while it runs, and is removed afterwards. Beside it lies the test's own
// state folder (XDG_STATE_HOME, or LOCALAPPDATA on Windows, for this process and the programs it
// starts), so that no recovery a test writes lands among the user's own, nor in the working
// folder.
#ifndef BRIMSTACK_TEST_SUPPORT_LEVEL_TEST_FOLDER_H
#define BRIMSTACK_TEST_SUPPORT_LEVEL_TEST_FOLDER_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/environment.h"
#include "support/temporary_folder.h"

namespace brimstack {

class LevelFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken first: TearDown puts it back even when the rest of SetUp fails.
    if (const char* state = std::getenv(stateFolderVariable())) previousState_ = state;
    previous_ = std::filesystem::current_path();
    top_ = makeTemporaryFolder("brim-level");
    folder_ = top_ / "work";
    stateFolder_ = top_ / "state";
    std::filesystem::create_directory(folder_);
    std::filesystem::current_path(folder_);
    setEnvironment(stateFolderVariable(), stateFolder_.string());
  }
  void TearDown() override {
    if (previousState_) {
      setEnvironment(stateFolderVariable(), *previousState_);
    } else {
      unsetEnvironment(stateFolderVariable());
    }
    std::filesystem::current_path(previous_);
    if (top_.empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(top_, ignored);
  }

  // Plain vectors (and braced lists of bytes) and the level writer's buffers alike.
  template <typename Allocator = std::allocator<uint8_t>>
  static void writeFile(const std::string& name, const std::vector<uint8_t, Allocator>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the test's folder, sorted; shows any file left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;       // the working folder
  std::filesystem::path stateFolder_;  // the state folder while the test runs

 private:
  std::filesystem::path top_;  // holds both
  std::filesystem::path previous_;
  std::optional<std::string> previousState_;
};

}  // namespace brimstack

#endif
