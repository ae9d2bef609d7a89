// The recovery store: where recoveries lie and how they are named, whose they are, which is newer,
// and the swap that brings one back without losing either version.
#include "level/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/level_bytes.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// The two differ in both length and content, so a file left in the wrong place, or half written
// over the other, can't compare equal by accident.
const Bytes kOld = {1, 2, 3};
const Bytes kNew = {4, 5, 6, 7};

// The name format is kept across versions, so it is written out here again rather than taken
// from the store: a recovery one build wrote must be found by the next.
std::string workingFolderDigest() {
  // A 64-bit FNV-1a hash, which XORs each byte in before multiplying. The order matters:
  // multiplying first gives other digits, and the expected names would no longer match the
  // store's.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : fs::canonical(".").string()) {
    // Plain char may be signed. Without the cast, a path byte such as 0xC3 would widen to
    // 0xFFFFFFFFFFFFFFC3 and flip the upper 56 bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating null. The zero padding in the format keeps the digest
  // at a fixed width even when the hash has leading zero digits.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::string expectedName(const std::string& levelFile) {
  return workingFolderDigest() + "-" + levelFile;
}

// Sets or unsets one environment variable for a scope.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before set() runs, because setenv may invalidate the pointer getenv
    // returned. A variable that was unset leaves old_ empty, so the destructor unsets it again
    // instead of setting it to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvironmentValue() { set(old_); }
  // A copy would restore the variable a second time, at the end of its own scope.
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Just the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class RecoveryTest : public LevelFolderTest {
 protected:
  // A subfolder of the working folder becomes the working folder.
  void enter(const std::string& name) {
    // The name is joined to folder_, not to the current folder, so entering "b" after "a" gives
    // siblings, and entering "a" again returns to the same folder.
    fs::create_directories(folder_ / name);
    fs::current_path(folder_ / name);
  }
  static std::string recoveryPath(const std::string& levelFile) {
    // The digest is taken from the working folder at the time of the call, so a path worked out
    // before enter() still names the earlier folder's recovery.
    return recoveryFolder() + "/" + expectedName(levelFile);
  }
  // The level file holds kOld, its recovery kNew.
  static void keepBoth() {
    writeFile("LEVEL01.RVL", kOld);
    ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
  }
};

TEST_F(RecoveryTest, WriteFindListAndRemove) {
  ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
  EXPECT_EQ(recoveryFolder(), (stateFolder_ / "brimstack-editor/recovery").string());

  const std::optional<RecoveryFile> found = findRecovery("LEVEL01.RVL");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, recoveryPath("LEVEL01.RVL"));
  EXPECT_EQ(found->workingFolder, fs::canonical(".").string());
  EXPECT_EQ(found->levelFile, "LEVEL01.RVL");
  EXPECT_GT(found->modifiedSeconds, 0);
  EXPECT_EQ(readFile(found->path), kNew);
  const std::string named = found->workingFolder + "\n";
  EXPECT_EQ(readFile(recoveryFolder() + "/" + workingFolderDigest() + ".folder"),
            Bytes(named.begin(), named.end()));

  ASSERT_TRUE(writeRecovery("LEVEL02.RVL", kOld));
  const std::vector<RecoveryFile> listed = listRecoveries();
  // Two recoveries and one .folder file now lie in the store; the .folder file must not be listed
  // as a recovery.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].levelFile, "LEVEL01.RVL");
  EXPECT_EQ(listed[1].levelFile, "LEVEL02.RVL");

  removeRecovery("LEVEL01.RVL");
  EXPECT_FALSE(findRecovery("LEVEL01.RVL"));
  EXPECT_TRUE(findRecovery("LEVEL02.RVL"));
  removeRecovery("LEVEL02.RVL");
  EXPECT_TRUE(listRecoveries().empty());
  EXPECT_TRUE(fs::is_empty(recoveryFolder())) << "the .folder file goes with the last recovery";
}

// Both folders share one store and one level name, so the digest alone keeps the files apart.
// Listing shows one recovery in each folder because it covers just the current working folder, and
// returning to "a" must still find kOld after "b" has written kNew.
TEST_F(RecoveryTest, TheSameLevelInTwoFoldersHasTwoRecoveries) {
  enter("a");
  ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kOld));
  const std::string pathA = findRecovery("LEVEL01.RVL").value().path;
  enter("b");
  ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
  const std::string pathB = findRecovery("LEVEL01.RVL").value().path;
  EXPECT_NE(pathA, pathB);
  EXPECT_EQ(listRecoveries().size(), 1u);
  EXPECT_EQ(readFile(pathB), kNew);
  enter("a");
  EXPECT_EQ(readFile(findRecovery("LEVEL01.RVL").value().path), kOld);
  EXPECT_EQ(listRecoveries().size(), 1u);
}

TEST_F(RecoveryTest, WritesOnlyIntoPrivateFoldersOutsideTheWorkingFolder) {
  // Under this mask a folder made with mode 0777 would come out as 0755, so the 0700 checked below
  // has to come from the store itself. The mask belongs to the whole process and is put back
  // before the first ASSERT, which could leave the test early.
  const mode_t previousMask = ::umask(0022);  // the usual one: the folders are private all the same
  const WriteOutcome written = writeRecovery("LEVEL01.RVL", kNew);
  ::umask(previousMask);
  ASSERT_TRUE(written) << written.reason;
  EXPECT_TRUE(entries().empty());
  for (const fs::path& folder : {stateFolder_, stateFolder_ / "brimstack-editor",
                                 stateFolder_ / "brimstack-editor/recovery"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

// An empty or relative XDG_STATE_HOME counts as unset and HOME is used in its place. When HOME is
// missing or relative as well, the folder is an empty string and a write fails with a reason.
TEST_F(RecoveryTest, StateFolderFallsBackToHome) {
  const std::string home = (folder_.parent_path() / "home").string();
  const std::string inHome = home + "/.local/state/brimstack-editor/recovery";
  const struct {
    std::optional<std::string> state;
    std::optional<std::string> home;
    std::string folder;
  } cases[] = {
      {"/elsewhere/state", home, "/elsewhere/state/brimstack-editor/recovery"},
      {std::nullopt, home, inHome},
      {"", home, inHome},
      {"relative/state", home, inHome},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "relative/home", ""},
  };
  for (const auto& c : cases) {
    const std::string what = c.state.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)");
    EnvironmentValue state("XDG_STATE_HOME", c.state);
    EnvironmentValue homeValue("HOME", c.home);
    EXPECT_EQ(recoveryFolder(), c.folder) << what;
    // A write is tried just where no folder can be found, so the made-up /elsewhere path is
    // compared as text and never created.
    if (c.folder.empty()) {
      const WriteOutcome written = writeRecovery("LEVEL01.RVL", kNew);
      EXPECT_FALSE(written) << what;
      EXPECT_NE(written.reason.find("no place for recoveries"), std::string::npos) << what;
    }
  }
  {
    // A real write through the HOME fallback shows that the missing folders below it are created.
    // The inner block restores both variables before the working folder is checked.
    EnvironmentValue state("XDG_STATE_HOME", std::nullopt);
    EnvironmentValue homeValue("HOME", home);
    ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
    EXPECT_TRUE(fs::exists(inHome + "/" + expectedName("LEVEL01.RVL")));
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(RecoveryTest, NewerComparesModificationTimesToTheNanosecond) {
  const auto setTime = [](const std::string& path, long nanoseconds) {
    // The first entry is the access time, the second the modification time. All files share second
    // 1000, so a comparison in whole seconds would see a tie in each case and wrongly call 400
    // against 500 newer.
    const timespec times[2] = {{1000, nanoseconds}, {1000, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  const struct {
    long recovery;
    std::optional<long> level;  // no level file when unset
    bool newer;
  } cases[] = {
      {500, 400, true},
      {400, 500, false},
      {500, 500, true},  // the same time cannot tell which came last: the user hears of it
      {500, std::nullopt, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
    // Set after the write, which gives the file a fresh time of its own.
    setTime(recoveryPath("LEVEL01.RVL"), c.recovery);
    // Clears the level left by the previous case, so the last case really has none; removing a
    // file that isn't there is no error.
    fs::remove("LEVEL01.RVL");
    if (c.level) {
      writeFile("LEVEL01.RVL", kOld);
      setTime("LEVEL01.RVL", *c.level);
    }
    EXPECT_EQ(recoveryIsNewerThanLevel("LEVEL01.RVL"), c.newer)
        << c.recovery << " against " << c.level.value_or(-1);
  }
  removeRecovery("LEVEL01.RVL");
  EXPECT_FALSE(recoveryIsNewerThanLevel("LEVEL01.RVL")) << "no recovery, nothing to tell";
}

TEST_F(RecoveryTest, RecoverSwapsAndRecoveringAgainSwapsBack) {
  keepBoth();
  const timespec lastChanged[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "LEVEL01.RVL", lastChanged, 0), 0);
  // The first pass brings kNew into the level and leaves kOld as the recovery; the second starts
  // from that state and must undo it.
  for (const Bytes* level : {&kNew, &kOld}) {
    const RecoverOutcome outcome = recoverLevel("LEVEL01.RVL");
    ASSERT_TRUE(outcome.recovered) << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
    EXPECT_EQ(readFile("LEVEL01.RVL"), *level);
    EXPECT_EQ(readFile(recoveryPath("LEVEL01.RVL")), *level == kNew ? kOld : kNew);
    EXPECT_EQ(entries(), std::vector<std::string>{"LEVEL01.RVL"});
    EXPECT_EQ(listRecoveries().size(), 1u) << "no copy is left beside the recovery";
    EXPECT_FALSE(fs::exists(recoveryPath("LEVEL01.RVL") + ".previous"));
    // Holds after the second pass too, when kOld is back in the level: the recovered level must
    // not return with its old time of 1000, or the recovery would count as newer again.
    EXPECT_FALSE(recoveryIsNewerThanLevel("LEVEL01.RVL"));
    // The time is checked in the first pass alone, since the file replaced in the second is the
    // one just recovered, not the one set to 1000.
    if (level == &kNew) {
      struct stat kept {};
      ASSERT_EQ(::stat(recoveryPath("LEVEL01.RVL").c_str(), &kept), 0);
      EXPECT_EQ(kept.st_mtim.tv_sec, 1000) << "the replaced file keeps its time";
    }
  }
}

// With no level to keep there is nothing to swap, so the recovery is used up.
TEST_F(RecoveryTest, RecoverWithoutALevelFileMovesTheRecoveryIn) {
  ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
  ASSERT_TRUE(recoverLevel("LEVEL01.RVL").recovered);
  EXPECT_EQ(readFile("LEVEL01.RVL"), kNew);
  EXPECT_FALSE(findRecovery("LEVEL01.RVL"));
}

TEST_F(RecoveryTest, RecoverRefusesAndTouchesNothing) {
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::string levelFile;
    const char* reason;
  } cases[] = {
      {"no recovery", [] { writeFile("LEVEL01.RVL", kOld); }, "LEVEL01.RVL",
       "no recovery of LEVEL01.RVL is kept"},
      {"a path", [] { writeFile("LEVEL01.RVL", kOld); }, "./LEVEL01.RVL",
       "only a file name in the working folder"},
      {"a level file larger than a level",
       [] {
         ASSERT_TRUE(writeRecovery("LEVEL01.RVL", kNew));
         // The product is 786432 bytes, 44 short of the limit in the expected reason, so the
         // header and the extra 9 bytes together carry the file past it.
         writeFile("LEVEL01.RVL", Bytes(kHeaderSize + 6 * 2 * 256 * 256 + 9, 0));
       },
       "LEVEL01.RVL", "the file is larger than 786476 bytes"},
  };
  for (const auto& c : cases) {
    c.setUp();
    const Bytes level = readFile("LEVEL01.RVL");
    const std::optional<RecoveryFile> kept = findRecovery("LEVEL01.RVL");
    const RecoverOutcome outcome = recoverLevel(c.levelFile);
    EXPECT_FALSE(outcome.recovered) << c.name;
    // Position 0 means the reason must begin with the expected text; more may follow it.
    EXPECT_EQ(outcome.reason.find(c.reason), 0u) << c.name << ": " << outcome.reason;
    EXPECT_EQ(readFile("LEVEL01.RVL"), level) << c.name;
    if (kept) {
      EXPECT_EQ(readFile(kept->path), kNew) << c.name;
    }
    // Keeps one case's recovery from reaching the next, where it would change which refusal is
    // met.
    removeRecovery("LEVEL01.RVL");
  }
}

// A recover stopped halfway leaves a copy of the replaced file beside the recovery; the next
// recover sorts out which version is where without losing one.
TEST_F(RecoveryTest, RecoverFinishesOrRefusesAnUnfinishedOne) {
  const Bytes kThird = {9};
  // In the first case the copy equals the level, so the swap can simply start over. In the second
  // the level already equals the recovery, so the copy holds the sole kOld and must become the
  // recovery. In the third the level matches neither file: three versions can't fit in two places,
  // so recovering is refused and all three stay.
  const struct {
    const char* name;
    Bytes level;
    Bytes recovery;
    Bytes previous;
    bool recovered;
    Bytes levelAfter;
    Bytes recoveryAfter;
  } cases[] = {
      {"stopped after the copy", kOld, kNew, kOld, true, kNew, kOld},
      {"stopped before the rename", kNew, kNew, kOld, true, kNew, kOld},
      {"changed since", kThird, kNew, kOld, false, kThird, kNew},
  };
  for (const auto& c : cases) {
    writeFile("LEVEL01.RVL", c.level);
    ASSERT_TRUE(writeRecovery("LEVEL01.RVL", c.recovery));
    const std::string previous = recoveryPath("LEVEL01.RVL") + ".previous";
    writeFile(previous, c.previous);

    const RecoverOutcome outcome = recoverLevel("LEVEL01.RVL");
    EXPECT_EQ(outcome.recovered, c.recovered) << c.name << ": " << outcome.reason;
    EXPECT_EQ(readFile("LEVEL01.RVL"), c.levelAfter) << c.name;
    EXPECT_EQ(readFile(recoveryPath("LEVEL01.RVL")), c.recoveryAfter) << c.name;
    if (c.recovered) {
      EXPECT_FALSE(fs::exists(previous)) << c.name;
    } else {
      EXPECT_EQ(readFile(previous), c.previous) << c.name;
      // The refusal names the leftover copy's path, so the user can find the third version.
      EXPECT_NE(outcome.reason.find(previous), std::string::npos) << outcome.reason;
    }
    // The .previous copy must not count as a recovery, even in the refused case where it still
    // exists.
    EXPECT_EQ(listRecoveries().size(), 1u) << c.name;
    fs::remove(previous);
  }
}

// The file name still carries this folder's digest, but the .folder file names another path, as it
// would if two paths shared a digest. The recorded path decides: find, list, compare and recover
// all act as if nothing were kept, and both files stay unchanged.
TEST_F(RecoveryTest, ARecoveryOfAnotherFolderIsAbsent) {
  keepBoth();
  // Written after keepBoth(), because writing a recovery records the true folder in this same
  // file.
  writeFile(recoveryFolder() + "/" + workingFolderDigest() + ".folder",
            Bytes{'/', 'e', 'l', 's', 'e', '\n'});
  EXPECT_FALSE(findRecovery("LEVEL01.RVL"));
  EXPECT_TRUE(listRecoveries().empty());
  EXPECT_FALSE(recoveryIsNewerThanLevel("LEVEL01.RVL"));
  EXPECT_EQ(recoverLevel("LEVEL01.RVL").reason, "no recovery of LEVEL01.RVL is kept");
  EXPECT_EQ(readFile("LEVEL01.RVL"), kOld);
  EXPECT_EQ(readFile(recoveryPath("LEVEL01.RVL")), kNew);
}

}  // namespace
}  // namespace brimstack
