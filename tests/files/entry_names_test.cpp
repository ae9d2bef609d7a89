// The names a held folder's calls take, on every system alike: only an entry of the folder
// itself. An empty name, "." or "..", a path below or above it (with either separator) or a name
// with a NUL, which the system would cut short to another name, is refused before anything is
// looked at, so that nothing outside the entry named is read, made, listed or removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/file_system.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;
using EntryNamesTest = LevelFolderTest;

using Bytes = std::vector<uint8_t>;
const Bytes kKept = {1, 2, 3};

TEST_F(EntryNamesTest, NamesThatAreNoEntryOfTheFolderAreRefusedByEveryCall) {
  // Beside the working folder, below it, and one a NUL would cut a name short to.
  writeFile("../outside", kKept);
  fs::create_directory("sub");
  writeFile("sub/inner", kKept);
  writeFile("x", kKept);
  FolderOpening opening = openFolder(".");
  ASSERT_TRUE(opening.folder.isOpen()) << opening.reason;
  const Folder& working = opening.folder;

  const std::vector<std::string> names = {
      "",          ".",          "..",   "../outside", "..\\outside",
      "sub/inner", "sub\\inner", "sub/", "/x",         std::string("x\0y", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_EQ(entryNameProblem(name), "not a file name in the folder");
    const FileStart read = readFileIn(working, name, 100);
    EXPECT_EQ(read.outcome, ReadOutcome::Unreadable);
    EXPECT_EQ(read.reason, "not a file name in the folder");
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(entryKindIn(working, name), EntryKind::None);
    EXPECT_FALSE(createEmptyFileIn(working, name));
    EXPECT_FALSE(removeFileIn(working, name));
    EXPECT_EQ(replaceFileIn(working, name, Bytes{9}, WriteScope::WorkingFolder).reason,
              "not a file name in the folder");
    EXPECT_FALSE(openSubfolder(working, name, IfMissing::Create).folder.isOpen());
  }
  EXPECT_EQ(readFile("../outside"), kKept);
  EXPECT_EQ(readFile("sub/inner"), kKept);
  EXPECT_EQ(readFile("x"), kKept);
  EXPECT_EQ(entries(), (std::vector<std::string>{"sub", "x"}));

  // The plain names beside them are reached as ever.
  EXPECT_TRUE(entryNameProblem("x").empty());
  EXPECT_TRUE(entryNameProblem("..x").empty());
  const FileStart read = readFileIn(working, "x", 100);
  EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), kKept);
  EXPECT_EQ(entryKindIn(working, "sub"), EntryKind::Folder);
  EXPECT_TRUE(removeFileIn(working, "x"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"sub"}));
}

}  // namespace
}  // namespace brimstack
