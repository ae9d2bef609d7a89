// The file layer against what only Windows has: file names it refuses or reads as a drive or a
// stream, folders held open so that nobody can rename them, and its calls failed through the test
// seam with errno's words, as on POSIX.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files/file_faults.h"
#include "files/file_io.h"
#include "files/file_system.h"
#include "store/working_folder.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;
using FileLayerTest = LevelFolderTest;

const Bytes kOld = {1, 2, 3};
const Bytes kNew = {4, 5, 6, 7, 8, 9, 10, 11};

Folder openWorkingFolder() {
  FolderOpening opening = openFolder(".");
  EXPECT_TRUE(opening.folder.isOpen()) << opening.reason;
  return std::move(opening.folder);
}

// Told before anything is written, and never written under another name: "a:b.png" would be a
// stream of the file "a", "out.png." the file "out.png".
TEST_F(FileLayerTest, OutputNamesWindowsCannotKeepAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"a:b.png", "a Windows file name cannot hold \":\" (it would name a drive or a stream)"},
      {"sub\\a:b.png", "a Windows file name cannot hold \":\" (it would name a drive or a stream)"},
      {"a<b.png", "a Windows file name cannot hold \"<\""},
      {"a?.png", "a Windows file name cannot hold \"?\""},
      {"a*.png", "a Windows file name cannot hold \"*\""},
      {"a|b.png", "a Windows file name cannot hold \"|\""},
      {"a\"b.png", "a Windows file name cannot hold '\"'"},
      {"a\tb.png", "a Windows file name cannot hold a control character"},
      {"out.png.", "a Windows file name cannot end in a dot or a space (Windows would drop it)"},
      {"out.png ", "a Windows file name cannot end in a dot or a space (Windows would drop it)"},
  };
  writeFile("a", kOld);
  fs::create_directory("sub");
  for (const Case& c : cases) {
    EXPECT_EQ(writeOutputFile(c.name, kNew).reason, c.reason) << c.name;
    EXPECT_EQ(replaceFile(c.name, kNew).reason, c.reason) << c.name;
  }
  EXPECT_EQ(readFile("a"), kOld);
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "sub"}));
  EXPECT_TRUE(fs::is_empty("sub"));
}

// A held folder, or any copy of it, keeps its name and place until the last handle goes; the
// files in it are written and renamed all the while.
TEST_F(FileLayerTest, HeldFolderCannotBeRenamedOrRemovedUntilLetGo) {
  fs::create_directory("held");
  std::optional<Folder> copy;
  {
    FolderOpening opening = openFolder("held");
    ASSERT_TRUE(opening.folder.isOpen()) << opening.reason;
    EXPECT_EQ(opening.folder.path(), realPathOf("held"));
    copy = opening.folder;
  }
  std::error_code error;
  fs::rename("held", "moved", error);
  EXPECT_TRUE(error);
  EXPECT_FALSE(fs::remove("held", error));
  ASSERT_TRUE(fs::is_directory("held"));
  EXPECT_TRUE(replaceFileIn(*copy, "LEVEL01.RVL", kNew, WriteScope::WorkingFolder));
  EXPECT_TRUE(replaceFileIn(*copy, "LEVEL01.RVL", kOld, WriteScope::WorkingFolder));
  EXPECT_EQ(readFile("held/LEVEL01.RVL"), kOld);
  copy.reset();
  fs::rename("held", "moved", error);
  EXPECT_FALSE(error) << error.message();
}

// Every call the file layer makes fails in turn, once: the write either happens whole or fails
// with errno's words and leaves the old file and no temporary file; an interrupted call or a
// write of half is made again, and the write happens.
TEST_F(FileLayerTest, EachFailedCallLeavesTheOldFileAndSaysWhy) {
  const Folder working = openWorkingFolder();
  FolderOpening state =
      openPrivateFolder((stateFolder_ / "brimstack-editor" / "recovery").string(), 2);
  ASSERT_TRUE(state.folder.isOpen()) << state.reason;
  struct Write {
    const char* what;
    std::function<WriteOutcome()> write;
    std::function<Bytes()> read;
  };
  const auto readState = [&] {
    const FileStart read = readFileIn(state.folder, "x.kept", 100);
    return Bytes(read.bytes.begin(), read.bytes.end());
  };
  const Write writes[] = {
      {"save",
       [&] { return replaceFileIn(working, "LEVEL01.RVL", kNew, WriteScope::WorkingFolder); },
       [&] { return readFile("LEVEL01.RVL"); }},
      {"recovery",
       [&] { return replaceFileIn(state.folder, "x.kept", kNew, WriteScope::StateFolder); },
       readState},
      {"output", [&] { return writeOutputFile("LEVEL01.RVL", kNew); },
       [&] { return readFile("LEVEL01.RVL"); }},
  };
  struct Fault {
    int error;
    bool shortWrite;
    std::string reason;  // empty: the write must happen
  };
  const Fault faults[] = {{EIO, false, errnoReason(EIO)},
                          {ENOSPC, false, errnoReason(ENOSPC)},
                          {EFBIG, false, "file too large"},
                          {EINTR, false, {}},
                          {0, true, {}}};
  for (const Write& write : writes) {
    for (const Fault& fault : faults) {
      for (uint64_t k = 1;; ++k) {
        ASSERT_TRUE(replaceFile("LEVEL01.RVL", kOld));
        ASSERT_TRUE(replaceFileIn(state.folder, "x.kept", kOld, WriteScope::StateFolder));
        FileFaults faulty;
        faulty.failAt = k;
        faulty.error = fault.error;
        faulty.shortWrite = fault.shortWrite;
        setFileFaults(&faulty);
        const WriteOutcome outcome = write.write();
        setFileFaults(nullptr);
        const std::string where = std::string(write.what) + ", call " + std::to_string(k) +
                                  ", error " + std::to_string(fault.error);
        if (outcome || fault.reason.empty()) {
          EXPECT_TRUE(outcome) << where << ": " << outcome.reason;
          EXPECT_EQ(write.read(), kNew) << where;
        } else {
          EXPECT_EQ(outcome.reason, fault.reason) << where;
          EXPECT_EQ(write.read(), kOld) << where;
        }
        EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL"})) << where;
        EXPECT_EQ(listFilesIn(state.folder).size(), 1u) << where;
        if (faulty.calls < k) break;
      }
    }
  }
  FileFaults failedRead;
  failedRead.failAt = 1;
  failedRead.error = EIO;
  setFileFaults(&failedRead);
  const FileStart read = readFileIn(working, "LEVEL01.RVL", 100);
  setFileFaults(nullptr);
  EXPECT_EQ(read.outcome, ReadOutcome::Unreadable);
  EXPECT_EQ(read.reason, errnoReason(EIO));
}

// The state folder's own parts are made when missing, and must be folders the editor could have
// made: a file in the place of one is refused.
TEST_F(FileLayerTest, PrivateFolderIsMadeAndRefusesWhatTheEditorDidNotMake) {
  const fs::path made = stateFolder_ / "brimstack-editor" / "recovery";
  const FolderOpening opening = openPrivateFolder(made.string(), 2);
  ASSERT_TRUE(opening.folder.isOpen()) << opening.reason;
  EXPECT_TRUE(opening.folder.isPrivate());
  EXPECT_EQ(opening.folder.path(), realPathOf(made.string()));

  const fs::path plain = stateFolder_ / "plain";
  writeFile(plain.string(), kOld);
  const FolderOpening onAFile = openPrivateFolder((plain / "recovery").string(), 2);
  EXPECT_FALSE(onAFile.folder.isOpen());
  EXPECT_EQ(onAFile.reason,
            plain.string() + " is not a folder the editor made (it is not a folder)");
}

// Windows lets only some users make links (and Wine none that it shows as links to a program).
TEST_F(FileLayerTest, PrivateFolderRefusesALinkInItsOwnParts) {
  const fs::path made = stateFolder_ / "elsewhere";
  fs::create_directories(made);
  const fs::path linked = stateFolder_ / "linked";
  std::error_code error;
  fs::create_directory_symlink(made, linked, error);
  if (error || !fs::is_symlink(linked, error)) GTEST_SKIP() << "no link can be made here";
  const FolderOpening throughALink = openPrivateFolder((linked / "recovery").string(), 2);
  EXPECT_FALSE(throughALink.folder.isOpen());
  EXPECT_EQ(throughALink.reason, linked.string() + " is a link, and the editor follows none there");
}

// Names in a folder are plain names of regular files: a path, a device or a stream is refused
// before anything is opened, and folders are neither read, listed nor removed as files.
TEST_F(FileLayerTest, FilesInAFolderAreItsRegularFilesByTheirPlainNames) {
  const Folder working = openWorkingFolder();
  fs::create_directory("sub");
  EXPECT_TRUE(createEmptyFileIn(working, "empty.RVL"));
  EXPECT_FALSE(createEmptyFileIn(working, "empty.RVL"));
  ASSERT_TRUE(replaceFileIn(working, "LEVEL01.RVL", kNew, WriteScope::WorkingFolder));
  std::vector<std::pair<std::string, uint64_t>> listed;
  for (const FolderEntry& entry : listFilesIn(working)) listed.emplace_back(entry.name, entry.size);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, uint64_t>>{{"LEVEL01.RVL", kNew.size()},
                                                                   {"empty.RVL", 0}}));
  EXPECT_EQ(readFileIn(working, "sub", 100).reason, "it is a folder");
  EXPECT_EQ(readFileIn(working, "missing", 100).outcome, ReadOutcome::Missing);
  struct Refused {
    const char* name;
    const char* reason;
  };
  for (const Refused& c : {Refused{"sub\\LEVEL01.RVL", "not a file name in the folder"},
                           Refused{"..", "not a file name in the folder"},
                           Refused{"NUL", "not a regular file (a device)"},
                           Refused{"com1.rvl", "not a regular file (a device)"},
                           Refused{"LEVEL01.RVL:x",
                                   "a Windows file name cannot hold \":\" "
                                   "(it would name a drive or a stream)"}}) {
    EXPECT_EQ(readFileIn(working, c.name, 100).reason, c.reason) << c.name;
    EXPECT_EQ(replaceFileIn(working, c.name, kOld, WriteScope::WorkingFolder).reason, c.reason)
        << c.name;
    EXPECT_FALSE(createEmptyFileIn(working, c.name)) << c.name;
    EXPECT_FALSE(removeFileIn(working, c.name)) << c.name;
  }
  EXPECT_FALSE(removeFileIn(working, "sub"));
  EXPECT_TRUE(removeFileIn(working, "empty.RVL"));
  EXPECT_TRUE(removeFileIn(working, "empty.RVL"));  // gone already
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL", "sub"}));
  EXPECT_EQ(readFile("LEVEL01.RVL"), kNew);
  EXPECT_TRUE(fs::is_empty("sub"));
}

// A process's start is its creation time: the same at every look for as long as it runs, and
// nothing for an id no process has.
TEST_F(FileLayerTest, AProcessStartIsItsCreationTime) {
  const ProcessStart self = processStartOf(currentProcessId());
  EXPECT_TRUE(self.running);
  ASSERT_FALSE(self.start.empty());
  EXPECT_EQ(self.start.find_first_not_of("0123456789"), std::string::npos) << self.start;
  EXPECT_EQ(processStartOf(currentProcessId()).start, self.start);
  for (const uint64_t none : {uint64_t{0}, uint64_t{1} << 33}) {
    const ProcessStart nobody = processStartOf(none);
    EXPECT_FALSE(nobody.running) << none;
    EXPECT_TRUE(nobody.start.empty()) << none;
  }
}

// A temporary file of a write that was killed is removed by the next write into the working or
// the state folder, never by a tool's output (whose folder is the user's, not ours to sweep).
// Windows gives pids out again, so this process's own pid stands for one that ended.
TEST_F(FileLayerTest, WritesIntoOurFoldersSweepTemporariesOfEndedRuns) {
  EXPECT_TRUE(processIsRunning(currentProcessId()));
  EXPECT_FALSE(processIsRunning(0));
  EXPECT_FALSE(processIsRunning(uint64_t{1} << 33));
  const Folder working = openWorkingFolder();
  FolderOpening state =
      openPrivateFolder((stateFolder_ / "brimstack-editor" / "recovery").string(), 2);
  ASSERT_TRUE(state.folder.isOpen()) << state.reason;
  const std::string leftover = temporaryName(currentProcessId(), 7);
  struct Case {
    const char* what;
    const Folder& folder;
    std::function<WriteOutcome()> write;
    bool sweeps;
  };
  const Case cases[] = {
      {"save", working,
       [&] { return replaceFileIn(working, "LEVEL01.RVL", kNew, WriteScope::WorkingFolder); },
       true},
      {"recovery", state.folder,
       [&] { return replaceFileIn(state.folder, "x.kept", kNew, WriteScope::StateFolder); }, true},
      {"output", working, [&] { return writeOutputFile("LEVEL01.RVL", kNew); }, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(createEmptyFileIn(c.folder, leftover)) << c.what;
    EXPECT_TRUE(c.write()) << c.what;
    EXPECT_EQ(readFileIn(c.folder, leftover, 1).outcome,
              c.sweeps ? ReadOutcome::Missing : ReadOutcome::Read)
        << c.what;
    removeFileIn(c.folder, leftover);
  }
}

// Names beyond ASCII, and beyond any one ANSI code page (Greek, Cyrillic and a Chinese letter
// at once), go through the file layer whole: a folder laid out, opened, written, listed and read
// under the name as given, the home folder read as it is set, and each told back in UTF-8. A
// path that took the code page's way anywhere would come back with '?' for the letters it lacks.
TEST_F(FileLayerTest, NamesBeyondTheCodePageArriveWhole) {
  const std::string name =
      "\xc3\x9c"
      "bungs-Ordner \xc3\xa9 \xce\xa9\xce\xbb \xd0\x96 \xe5\xad\x97";
  const std::wstring wideName = L"\u00dcbungs-Ordner \u00e9 \u03a9\u03bb \u0416 \u5b57";
  BOOL lost = FALSE;
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wideName.c_str(), -1, nullptr, 0, nullptr,
                        &lost);
  EXPECT_TRUE(lost) << "code page " << ::GetACP() << " holds every letter: this proves nothing";
  EXPECT_EQ(pathFromUtf8(name).wstring(), wideName);
  EXPECT_EQ(utf8Path(fs::path(wideName)), name);

  // Our assets in a folder of that name, laid out into another below it.
  const fs::path assets = fs::path(wideName) / L"assets";
  fs::create_directories(assets / L"BKResources");
  fs::create_directories(assets / L"levels");
  { std::ofstream(assets / L"BKResources" / L"RVLTILES.bmp", std::ios::binary) << "tiles"; }
  { std::ofstream(assets / L"levels" / L"LEVEL01.RVL", std::ios::binary) << "level"; }
  const std::string working = name + "/" + name;
  std::ostringstream report;
  const auto failed =
      layOutWorkingFolder(pathFromUtf8(name + "/assets"), pathFromUtf8(working), report);
  ASSERT_FALSE(failed) << *failed;
  EXPECT_NE(report.str().find(working), std::string::npos) << report.str();
  const fs::path made = fs::path(wideName) / wideName;
  EXPECT_TRUE(fs::is_regular_file(made / L"BKResources" / L"RVLTILES.bmp"));

  const FolderOpening opened = openFolder(working);
  ASSERT_TRUE(opened.folder.isOpen()) << opened.reason;
  EXPECT_TRUE(opened.folder.path().ends_with("\\" + name + "\\" + name)) << opened.folder.path();
  const std::string picture = "\xce\xa9\xce\xbb.png";
  ASSERT_TRUE(writeOutputFile(working + "/" + picture, kNew));
  EXPECT_TRUE(fs::is_regular_file(made / L"\u03a9\u03bb.png"));
  ASSERT_TRUE(replaceFileIn(opened.folder, "LEVEL01.RVL", kOld, WriteScope::WorkingFolder));
  std::vector<std::string> listed;
  for (const FolderEntry& entry : listFilesIn(opened.folder)) listed.push_back(entry.name);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"LEVEL01.RVL", picture}));
  const FileStart read = readFileStart(working + "/" + picture, 100);
  EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), kNew) << read.reason;

  // The profile folder as Windows holds it, in UTF-16.
  const fs::path home = fs::absolute(fs::path(wideName));
  const std::optional<std::wstring> previous = [] {
    std::wstring value(32768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"USERPROFILE", value.data(), 32768);
    if (length == 0) return std::optional<std::wstring>();
    value.resize(length);
    return std::optional<std::wstring>(value);
  }();
  ::SetEnvironmentVariableW(L"USERPROFILE", home.c_str());
  const HomeFolder found = userHomeFolder();
  ::SetEnvironmentVariableW(L"USERPROFILE", previous ? previous->c_str() : nullptr);
  EXPECT_EQ(found.path, utf8Path(home)) << found.whyNone;

  // The program's own file, as Windows names it.
  const fs::path self = executablePath(nullptr);
  EXPECT_TRUE(self.is_absolute()) << utf8Path(self);
  EXPECT_TRUE(fs::is_regular_file(self)) << utf8Path(self);
}

}  // namespace
}  // namespace brimstack
