// Replays the inputs kept in tests/regressions (each once made a fuzz target fail, or marks a case
// the fuzz properties treat specially) through the fuzz targets' own checks, in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fuzz_properties.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// The iterator pair picks the vector's range constructor and copies the stream buffer byte for
// byte; binary mode keeps line ends as they are. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of one folder of tests/regressions, sorted by name.
std::vector<fs::path> regressionFiles(const std::string& kind) {
  std::vector<fs::path> files;
  // Only the folder's own level is read, not its subfolders. A folder that does not exist makes
  // the iterator throw, which fails the calling test.
  const fs::path folder = fs::path(BRIMSTACK_REGRESSIONS) / kind;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting keeps the replay order the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzRegressionTest, LevelFilesPassTheReaderAndRoundTripChecks) {
  const std::vector<fs::path> files = regressionFiles("level");
  // With no files the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::vector<uint8_t> bytes = fileBytes(file);
    // EXPECT lets the second check and the remaining files run after a failure.
    EXPECT_EQ(fuzzing::checkLevelReader(bytes), "") << file.filename();
    EXPECT_EQ(fuzzing::checkLevelRoundTrip(bytes), "") << file.filename();
  }
}

TEST(FuzzRegressionTest, BitmapsPassTheLoaderCheck) {
  const std::vector<fs::path> files = regressionFiles("bitmap");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    EXPECT_EQ(fuzzing::checkBitmapLoad(fileBytes(file)), "") << file.filename();
  }
}

TEST(FuzzRegressionTest, TiledMapsPassTheImportCheck) {
  const std::vector<fs::path> files = regressionFiles("tiled");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    EXPECT_EQ(fuzzing::checkTiledImport(fileBytes(file)), "") << file.filename();
  }
}

TEST(FuzzRegressionTest, LevelDumpsPassTheDumpReaderCheck) {
  const std::vector<fs::path> files = regressionFiles("dump");
  // ASSERT ends this test alone; the other kinds are still replayed.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    EXPECT_EQ(fuzzing::checkLevelDump(fileBytes(file)), "") << file.filename();
  }
}

TEST(FuzzRegressionTest, RecoveryStoresPassTheStoreCheck) {
  const std::vector<fs::path> files = regressionFiles("recovery");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    // The check receives bytes without a path, so the name added here is what ties a failure to
    // its input.
    EXPECT_EQ(fuzzing::checkRecoveryStore(fileBytes(file)), "") << file.filename();
  }
}

}  // namespace
}  // namespace brimstack
