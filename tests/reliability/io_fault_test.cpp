// Every I/O failure, tried in turn: for a save, a recovery write, recover, init and a tool output,
// the k-th system call of the file layer is made to fail (EIO, ENOSPC, EFBIG, EINTR, a short
// write) for k = 1, 2, ... until the operation makes fewer calls than k. After each: the old file
// whole and byte for byte (or the new one, whole, when the operation says it worked), no temporary
// left, the failure told with its reason (an interrupted or short call is made again and
// works), and the next attempt without a fault succeeds. A seam also acts between a save's checks
// and its writes, swapping folders for links: the save stays where it was checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/settings.h"
#include "files/file_faults.h"
#include "files/file_io.h"
#include "level/level_file.h"
#include "store/recovery.h"
#include "store/working_folder.h"
#include "support/assets.h"
#include "support/environment.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// What a fault does to the call it hits.
struct Fault {
  const char* name;
  int error;        // 0 with shortWrite
  bool shortWrite;  // the call writes half and the rest is written after
  bool mustWork;    // the operation works all the same (the call is made again)
};
constexpr Fault kFaults[] = {
    {"EIO", EIO, false, false},    {"ENOSPC", ENOSPC, false, false}, {"EFBIG", EFBIG, false, false},
    {"EINTR", EINTR, false, true}, {"a short write", 0, true, true},
};

// Installs the faults for a scope, and removes them however the scope ends.
class InstalledFaults {
 public:
  explicit InstalledFaults(FileFaults& faults) { setFileFaults(&faults); }
  ~InstalledFaults() { setFileFaults(nullptr); }
  InstalledFaults(const InstalledFaults&) = delete;
  InstalledFaults& operator=(const InstalledFaults&) = delete;
};

// One operation under test: it runs, and says whether it worked and why not.
struct Operation {
  const char* name;
  std::function<void()> prepare;  // the old state, made before every attempt
  std::function<WriteOutcome()> run;
  // Checked after every attempt: the state is the old one or (when it worked) the new one, whole.
  std::function<void(bool worked, const std::string& what)> check;
};

// Files of the temporary form (".brim-<pid>-<n>.tmp") anywhere below folder.
std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".brim-") && name.ends_with(".tmp")) found.push_back(it->path().string());
  }
  return found;
}

class IoFaultTest : public LevelFolderTest {
 protected:
  // Runs the sweep for every fault kind; returns the fault points (calls) of a clean run.
  uint64_t sweep(const Operation& op) {
    uint64_t points = 0;
    for (const Fault& fault : kFaults) {
      for (uint64_t k = 1;; ++k) {
        const std::string what =
            std::string(op.name) + ", " + fault.name + " at call " + std::to_string(k);
        op.prepare();
        FileFaults faults;
        faults.failAt = k;
        faults.error = fault.error;
        faults.shortWrite = fault.shortWrite;
        WriteOutcome outcome;
        {
          const InstalledFaults installed(faults);
          outcome = op.run();
        }
        op.check(outcome.written, what);
        EXPECT_TRUE(temporariesIn(folder_.parent_path()).empty()) << what;
        if (faults.calls < k) {
          EXPECT_TRUE(outcome.written) << what << ": " << outcome.reason;
          points = std::max(points, k - 1);
          break;
        }
        if (fault.mustWork) {
          EXPECT_TRUE(outcome.written) << what << ": " << outcome.reason;
        } else if (!outcome.written) {
          EXPECT_NE(outcome.reason.find(errnoReason(fault.error)), std::string::npos)
              << what << ": " << outcome.reason;
        }
        // The next attempt, with no fault, works.
        op.prepare();
        const WriteOutcome again = op.run();
        EXPECT_TRUE(again.written) << what << ", then again: " << again.reason;
        op.check(true, what + ", then again");
        if (::testing::Test::HasFailure()) return points;
      }
    }
    std::cout << "fault points of " << op.name << ": " << points << "\n";
    return points;
  }

  // The file holds old or, when the operation worked, new; byte for byte.
  static void expectOldOrNew(const std::string& path, const Bytes& old, const Bytes& now,
                             bool worked, const std::string& what) {
    const Bytes held = readFile(path);
    if (worked) {
      EXPECT_EQ(held, now) << what << ": " << path;
    } else {
      EXPECT_EQ(held, old) << what << ": " << path;
    }
  }
};

const Bytes kOld = oneCellLevel(1);
const Bytes kNew = oneCellLevel(2);

LevelGrid gridOf(const Bytes& bytes) {
  LevelGrid grid;
  readLevelBytes(grid, bytes);
  return grid;
}

TEST_F(IoFaultTest, ASaveKeepsTheOldFileOrWritesTheNewOneWhole) {
  const FolderOpening working = openFolder(".");
  const LevelGrid grid = gridOf(kNew);
  const uint64_t points = sweep({"a save", [] { writeFile("LEVEL01.RVL", kOld); },
                                 [&] { return saveLevel(working.folder, grid, "1"); },
                                 [](bool worked, const std::string& what) {
                                   expectOldOrNew("LEVEL01.RVL", kOld, kNew, worked, what);
                                 }});
  EXPECT_GT(points, 3u);
}

TEST_F(IoFaultTest, ARecoveryWriteKeepsTheOldRecoveryOrWritesTheNewOneWhole) {
  const std::string working = fs::canonical(".").string();
  const RecoveryRun run{static_cast<uint64_t>(::getpid()), 1};
  const auto heldBytes = [&] {
    const std::vector<KeptWork> kept = listKeptWork(working, "LEVEL01.RVL").kept;
    if (kept.size() != 1) return Bytes{};
    const KeptBytes read = readKeptWork(working, kept.front());
    return Bytes(read.bytes.begin(), read.bytes.end());
  };
  const uint64_t points = sweep({"a recovery write",
                                 [&] {
                                   setFileFaults(nullptr);
                                   ASSERT_TRUE(writeRecovery(working, run, "LEVEL01.RVL", kOld));
                                 },
                                 [&] { return writeRecovery(working, run, "LEVEL01.RVL", kNew); },
                                 [&](bool worked, const std::string& what) {
                                   EXPECT_EQ(heldBytes(), worked ? kNew : kOld) << what;
                                 }});
  EXPECT_GT(points, 3u);
}

TEST_F(IoFaultTest, SavingTheSettingsKeepsTheOldFileOrWritesTheNewOneWhole) {
  setEnvironment(configFolderVariable(), (folder_ / "config").string());
  const auto textOf = [](const EditorSettings& settings) {
    const std::string text = settingsText(settings);
    return Bytes(text.begin(), text.end());
  };
  const Bytes old = textOf({2});
  const Bytes now = textOf({kAutoScale});
  std::string path;
  const uint64_t points = sweep({"saving the settings",
                                 [&] {
                                   setFileFaults(nullptr);
                                   ASSERT_TRUE(saveSettings({2}, path));
                                 },
                                 [&] { return saveSettings({kAutoScale}, path); },
                                 [&](bool worked, const std::string& what) {
                                   expectOldOrNew(path, old, now, worked, what);
                                 }});
  EXPECT_GT(points, 3u);
}

TEST_F(IoFaultTest, RecoverLosesNeitherVersion) {
  const FolderOpening folder = openFolder(".");
  const std::string working = folder.folder.path();
  const auto everyVersion = [&] {
    std::vector<Bytes> versions = {readFile("LEVEL01.RVL")};
    for (const KeptWork& kept : listKeptWork(working, "LEVEL01.RVL").kept) {
      const KeptBytes read = readKeptWork(working, kept);
      versions.emplace_back(read.bytes.begin(), read.bytes.end());
    }
    return versions;
  };
  uint64_t runs = 0;
  const uint64_t points =
      sweep({"recover",
             [&] {
               for (const KeptWork& kept : listKeptWork(working, "LEVEL01.RVL").kept) {
                 dropKeptWork(working, kept);
               }
               writeFile("LEVEL01.RVL", kOld);
               ASSERT_TRUE(writeRecovery(working, {1, 1}, "LEVEL01.RVL", kNew));
             },
             [&] {
               const RecoverOutcome outcome =
                   recoverLevel(folder.folder, {static_cast<uint64_t>(::getpid()), 100 + ++runs},
                                {"LEVEL01.RVL"}, levelFileDamage);
               return WriteOutcome{outcome.recovered, outcome.reason};
             },
             [&](bool worked, const std::string& what) {
               const std::vector<Bytes> versions = everyVersion();
               EXPECT_EQ(versions.front(), worked ? kNew : kOld) << what;
               EXPECT_NE(std::find(versions.begin(), versions.end(), kOld), versions.end())
                   << what << ": the replaced file is kept";
               EXPECT_NE(std::find(versions.begin(), versions.end(), kNew), versions.end())
                   << what << ": the recovery is kept";
             }});
  EXPECT_GT(points, 3u);
}

TEST_F(IoFaultTest, InitWritesEachFileWholeOrLeavesItAsItWas) {
  const fs::path assets = BRIMSTACK_ASSETS;
  const fs::path target = folder_ / "work";
  const fs::path tiles = target / "BKResources" / "RVLTILES.bmp";
  const Bytes sheet = readFile((assets / "BKResources" / "RVLTILES.bmp").string());
  const Bytes oldSheet = {'o', 'l', 'd'};
  const uint64_t points =
      sweep({"init",
             [&] {
               fs::remove_all(target);
               fs::create_directories(target / "BKResources");
               writeFile(tiles.string(), oldSheet);
             },
             [&] {
               std::ostringstream report;
               const auto failed = layOutWorkingFolder(assets, target, report);
               return WriteOutcome{!failed, failed.value_or("")};
             },
             [&](bool worked, const std::string& what) {
               const Bytes held = readFile(tiles.string());
               EXPECT_TRUE(held == oldSheet || held == sheet) << what;
               if (worked) {
                 EXPECT_EQ(held, sheet) << what;
               }
               for (const auto& entry : fs::directory_iterator(target)) {
                 if (!entry.is_regular_file()) continue;
                 const Bytes level = readFile(entry.path().string());
                 const Bytes sample =
                     readFile((assets / "levels" / entry.path().filename()).string());
                 EXPECT_TRUE(level.empty() || level == sample) << what << ": " << entry.path();
               }
             }});
  EXPECT_GT(points, 3u);
}

TEST_F(IoFaultTest, AToolOutputKeepsTheOldFileOrWritesTheNewOneWhole) {
  const Bytes picture(4096, 7);
  const Bytes oldPicture = {'o', 'l', 'd'};
  const uint64_t points = sweep({"a tool output", [&] { writeFile("out.png", oldPicture); },
                                 [&] { return writeOutputFile("out.png", picture); },
                                 [&](bool worked, const std::string& what) {
                                   expectOldOrNew("out.png", oldPicture, picture, worked, what);
                                 }});
  EXPECT_GT(points, 3u);
}

// The number of the first call named call that op makes, as the seam counts them; 0 for none.
uint64_t callNumberOf(std::string_view call, const std::function<void()>& op) {
  FileFaults counting;
  uint64_t found = 0;
  counting.beforeCall = [&](std::string_view made, std::string_view) {
    if (found == 0 && made == call) found = counting.calls + 1;
  };
  {
    const InstalledFaults installed(counting);
    op();
  }
  return found;
}

// The mode a recovery and its folders are given, whatever the umask left, is a step that can fail
// as any other: the write then fails with the reason, rather than leave a recovery its user may
// not be able to read back, or a store others may look into.
TEST_F(IoFaultTest, AFailedModeChangeOfTheStoreIsTold) {
  const std::string working = fs::canonical(".").string();
  const RecoveryRun run{static_cast<uint64_t>(::getpid()), 1};
  const struct {
    const char* name;
    bool storeThere;  // else the first write makes the store's folders
  } cases[] = {{"a recovery into the store", true}, {"the store's own folder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepare = [&] {
      fs::remove_all(stateFolder_);
      fs::create_directories(stateFolder_);
      if (c.storeThere) {
        ASSERT_TRUE(writeRecovery(working, run, "LEVEL01.RVL", kOld));
      }
    };
    prepare();
    const uint64_t k =
        callNumberOf("fchmod", [&] { writeRecovery(working, run, "LEVEL01.RVL", kNew); });
    ASSERT_GT(k, 0u) << "the mode is set through the seam";
    prepare();
    FileFaults faults;
    faults.failAt = k;
    faults.error = EPERM;
    WriteOutcome outcome;
    {
      const InstalledFaults installed(faults);
      outcome = writeRecovery(working, run, "LEVEL01.RVL", kNew);
    }
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.reason.find(errnoReason(EPERM)), std::string::npos) << outcome.reason;
    EXPECT_TRUE(temporariesIn(stateFolder_).empty());
    const std::vector<KeptWork> kept = listKeptWork(working, "LEVEL01.RVL").kept;
    ASSERT_EQ(kept.size(), c.storeThere ? 1u : 0u);
    if (c.storeThere) {
      const KeptBytes read = readKeptWork(working, kept.front());
      EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), kOld);
    }
  }
}

// Takes every free descriptor but `free` of them for a scope (under a low limit, so that it
// is quick), and gives them back however the scope ends.
class AllDescriptorsBut {
 public:
  explicit AllDescriptorsBut(int free) {
    ::getrlimit(RLIMIT_NOFILE, &limit_);
    rlimit low = limit_;
    low.rlim_cur = std::min<rlim_t>(limit_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &low);
    const int first = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (first >= 0) taken_.push_back(first);
    for (int fd; !taken_.empty() && (fd = ::dup(taken_.front())) >= 0;) taken_.push_back(fd);
    for (int k = 0; k < free && !taken_.empty(); ++k) {
      ::close(taken_.back());
      taken_.pop_back();
    }
  }
  ~AllDescriptorsBut() {
    for (const int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limit_);
  }
  AllDescriptorsBut(const AllDescriptorsBut&) = delete;
  AllDescriptorsBut& operator=(const AllDescriptorsBut&) = delete;

 private:
  rlimit limit_{};
  std::vector<int> taken_;
};

// Out of descriptors, every step that needs one says "too many open files", never the "bad file
// descriptor" of a later call made with the one it did not get; with enough of them each works.
TEST_F(IoFaultTest, OutOfDescriptorsIsToldAsSuch) {
  const FolderOpening folder = openFolder(".");
  const std::string working = folder.folder.path();
  const std::string tooMany = errnoReason(EMFILE);
  const auto prepare = [&] {
    for (const KeptWork& kept : listKeptWork(working, "LEVEL01.RVL").kept) {
      dropKeptWork(working, kept);
    }
    writeFile("LEVEL01.RVL", kOld);
    ASSERT_TRUE(writeRecovery(working, {1, 1}, "LEVEL01.RVL", kNew));
  };
  uint64_t runs = 0;
  const struct {
    const char* name;
    std::function<WriteOutcome()> run;
  } operations[] = {
      {"recover",
       [&] {
         const RecoverOutcome outcome =
             recoverLevel(folder.folder, {static_cast<uint64_t>(::getpid()), 100 + ++runs},
                          {"LEVEL01.RVL"}, levelFileDamage);
         return WriteOutcome{outcome.recovered, outcome.reason};
       }},
      {"the list of kept work",
       [&] {
         const KeptWorkList list = listKeptWork(working, "LEVEL01.RVL");
         return WriteOutcome{list.reason.empty() && list.kept.size() == 1, list.reason};
       }},
      {"a recovery write",
       [&] {
         return writeRecovery(working, {static_cast<uint64_t>(::getpid()), 1}, "LEVEL01.RVL", kNew);
       }},
      {"a save", [&] { return saveLevel(folder.folder, gridOf(kNew), "1"); }},
  };
  for (const auto& op : operations) {
    bool worked = false;
    for (int free = 0; free < 16 && !worked; ++free) {
      const std::string what = std::string(op.name) + " with " + std::to_string(free) + " free";
      prepare();
      WriteOutcome outcome;
      {
        const AllDescriptorsBut taken(free);
        outcome = op.run();
      }
      worked = outcome.written;
      if (!worked) {
        EXPECT_NE(outcome.reason.find(tooMany), std::string::npos)
            << what << ": " << outcome.reason;
        EXPECT_EQ(outcome.reason.find(errnoReason(EBADF)), std::string::npos) << what;
      } else {
        EXPECT_GT(free, 0) << what;
      }
    }
    EXPECT_TRUE(worked) << op.name;
  }
}

// Between a save's checks and its writes, the working folder (or the folder a level's link leads
// into) is swapped for a link to another folder. The save goes where it was checked, or is
// refused; the other folder is never written.
TEST_F(IoFaultTest, AFolderSwappedForALinkBetweenCheckAndWriteTakesNothing) {
  const fs::path outside = folder_.parent_path() / "outside";
  const fs::path moved = folder_.parent_path() / "moved";
  fs::create_directory(outside);
  const struct {
    const char* name;
    fs::path swapped;  // the folder swapped for a link to outside
    const char* level;
    const char* landsIn;  // where the level is then; empty: refused
  } cases[] = {
      {"the working folder", folder_, "LEVEL01.RVL", "moved/LEVEL01.RVL"},
      {"a folder a level's link leads into", folder_ / "sub", "LEVEL02.RVL", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder_ / "sub");
    writeFile((folder_ / "sub" / "real.RVL").string(), kOld);
    fs::create_symlink("sub/real.RVL", folder_ / "LEVEL02.RVL");
    writeFile((folder_ / "LEVEL01.RVL").string(), kOld);
    const FolderOpening working = openFolder(folder_.string());
    FileFaults faults;
    bool swappedAlready = false;
    faults.beforeCall = [&](std::string_view call, std::string_view file) {
      // Just before the temporary file is made: every check is behind us.
      const bool beforeTheWrite = call == "openat" && (file.starts_with(".brim-") || file == "sub");
      if (swappedAlready || !beforeTheWrite) {
        return;
      }
      swappedAlready = true;
      fs::rename(c.swapped, c.swapped == folder_ ? moved : folder_ / "sub-moved");
      fs::create_directory_symlink(outside, c.swapped);
    };
    WriteOutcome saved;
    {
      const InstalledFaults installed(faults);
      saved = saveLevel(working.folder, gridOf(kNew), std::string(c.level).substr(6, 1));
    }
    EXPECT_TRUE(swappedAlready);
    EXPECT_TRUE(fs::is_empty(outside)) << "nothing goes through the swapped-in link";
    if (*c.landsIn != '\0') {
      EXPECT_TRUE(saved) << saved.reason;
      EXPECT_EQ(readFile((folder_.parent_path() / c.landsIn).string()), kNew);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(saved.reason, "a link out of the folder");
      EXPECT_EQ(readFile((folder_ / "sub-moved" / "real.RVL").string()), kOld);
    }
    // Put back for the next case (and the fixture's clean-up).
    fs::remove(c.swapped);
    fs::rename(c.swapped == folder_ ? moved : folder_ / "sub-moved", c.swapped);
    fs::current_path(folder_);
    fs::remove(folder_ / "LEVEL02.RVL");
    fs::remove_all(folder_ / "sub");
  }
}

}  // namespace
}  // namespace brimstack
