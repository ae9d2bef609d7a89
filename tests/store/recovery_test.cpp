// The recovery store: each run keeps its own recoveries and removes only those; whose they are and
// which is newer; a state folder that is not trusted (private, checked, nothing in it followed);
// open marks; and bringing one back without losing either version.
#include "store/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/file_system.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/recovery_names.h"
#include "support/running_process.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// Drives the recovery store through its public calls against real files, then looks at the folder
// itself to see what those calls left behind. The fixture gives a test its working folder and
// state folder, and the helpers below rebuild the store's file names, so a test can age, plant or
// look for one particular file. Runs are built by hand from a process id and a start, which lets
// one test process play several editors. Listing order rests on file times, so tests that depend
// on it set those times themselves. The last test leaves the folder out and checks the record
// format on bytes in memory.
const Bytes kOld = oneCellLevel(1);
const Bytes kNew = oneCellLevel(2);
// Both runs carry this process's own id and differ only in their start. Seen from kRunB, kRunA is
// therefore an earlier run that has ended, although a process with its id is alive.
const RecoveryRun kRunA{static_cast<uint64_t>(::getpid()), 1000};
const RecoveryRun kRunB{static_cast<uint64_t>(::getpid()), 2000};

// The store's file names hold a digest of this string, so writing, listing and name building must
// all spell the folder alike. canonical gives one absolute spelling with links resolved.
std::string working() { return fs::canonical(".").string(); }

// Builds the name the store is expected to give a file: folder digest, level digest, process id,
// start, suffix. For kRunA's recovery it ends in "-1000.kept", for its open mark in "-1000.open".
// The process start text is not part of the name; it has to come from the record.
std::string keptName(const RecoveryRun& run, const std::string& levelFile,
                     const char* suffix = ".kept") {
  return recoveryDigestOf(working()) + "-" + recoveryDigestOf(levelFile) + "-" +
         std::to_string(run.pid) + "-" + std::to_string(run.startMs) + suffix;
}

// Sets access and modification time alike, so order by age does not hang on how fast two writes
// follow each other. The link itself would be stamped, not its target. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void setTime(const std::string& path, time_t seconds, long nanoseconds = 0) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Sets or unsets one environment variable for a scope.
class EnvironmentValue {
 public:
  // The old value is copied into a string before set() runs, because the pointer from getenv may
  // no longer hold it once the environment changes.
  EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  // An empty old_ means the variable was not set before, so it is unset again and not left as an
  // empty string. Two of these in one scope are undone in reverse order.
  ~EnvironmentValue() { set(old_); }
  // A copy would restore the old value a second time, possibly in the middle of another scope's
  // change.
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  // No value and an empty value are different states here: the first unsets the variable, the
  // second sets it to "". The fallback test needs both.
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

class RecoveryTest : public LevelFolderTest {
 protected:
  // The folder is asked for on each call, so the path follows the environment as it is at that
  // moment.
  static std::string inStore(const std::string& name) { return recoveryFolder() + "/" + name; }
  // With no level file named, the recoveries of all levels in the working folder are listed. The
  // list's reason is dropped, so a refused store looks like an empty one here; tests that need the
  // difference call listKeptWork themselves.
  static std::vector<KeptWork> kept(const std::string& levelFile = {}) {
    return listKeptWork(working(), levelFile).kept;
  }
  // Reads through the store, so what comes back is the level alone, without the record around it.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a failed
  // read the test goes on with the bytes it got.
  static Bytes keptBytes(const KeptWork& work) {
    const KeptBytes read = readKeptWork(working(), work);
    EXPECT_TRUE(read.read) << read.reason;
    return Bytes(read.bytes.begin(), read.bytes.end());
  }
  // Each recover is a run of the tool of its own, as from the command line.
  static RecoverOutcome recover(const RecoverRequest& request) {
    const FolderOpening folder = openFolder(".");
    // levelFileDamage is handed in as the judge of whether a recovery is a usable level. The
    // refusal and the forced recovery in RecoverPicksDropsAndForces depend on it.
    return recoverLevel(folder.folder, startRecoveryRun(), request, levelFileDamage);
  }
};

TEST_F(RecoveryTest, EachRunKeepsAndRemovesOnlyItsOwn) {
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kOld));
  ASSERT_TRUE(writeRecovery(working(), kRunB, "LEVEL01.RVL", kNew));
  ASSERT_TRUE(writeRecovery(working(), kRunB, "LEVEL02.RVL", kNew));
  // Only the two LEVEL01 files are aged; LEVEL02 keeps its present-day time and is by far the
  // newest file. It is still expected last, so the list goes by level first and by age only within
  // a level.
  setTime(inStore(keptName(kRunA, "LEVEL01.RVL")), 1000);
  setTime(inStore(keptName(kRunB, "LEVEL01.RVL")), 2000);
  EXPECT_EQ(recoveryFolder(), (stateFolder_ / "brimstack-editor/recovery").string());
  EXPECT_TRUE(entries().empty()) << "nothing is written into the working folder";

  const std::vector<KeptWork> all = kept();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, keptName(kRunB, "LEVEL01.RVL")) << "newest first";
  EXPECT_EQ(all[0].run, kRunB);
  // The size told is that of the level, not of the file in the store, which also holds the
  // record's header.
  EXPECT_EQ(all[0].bytes, kNew.size());
  EXPECT_EQ(all[1].name, keptName(kRunA, "LEVEL01.RVL"));
  EXPECT_EQ(all[2].levelFile, "LEVEL02.RVL");
  EXPECT_EQ(keptBytes(all[1]), kOld);

  removeRecovery(working(), kRunB, "LEVEL01.RVL");
  const std::vector<KeptWork> left = kept("LEVEL01.RVL");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].run, kRunA) << "another run's recovery stays";
  EXPECT_EQ(keptBytes(left[0]), kOld);
}

TEST_F(RecoveryTest, NamesFitAnyLevelNameTheEditorCanSave) {
  // levelFileName adds ten bytes to the stem, which brings the name exactly to the limit. A store
  // name that contained it whole, plus run and suffix, would be too long for the file system; the
  // digest keeps the length fixed, and the full name is read back from the record.
  const std::string longest = levelFileName(std::string(kMaxFileNameBytes - 10, 'x'));
  ASSERT_EQ(longest.size(), kMaxFileNameBytes);
  const WriteOutcome written = writeRecovery(working(), kRunA, longest, kNew);
  ASSERT_TRUE(written) << written.reason;
  ASSERT_EQ(kept(longest).size(), 1u);
  EXPECT_EQ(kept(longest)[0].levelFile, longest);
  EXPECT_EQ(keptBytes(kept(longest)[0]), kNew);
}

// Every run a record can name is found again by its file's name, up to the largest numbers.
TEST_F(RecoveryTest, RunsOfEveryNumberAreFoundByTheirNames) {
  // The largest value has 20 digits and does not fit a signed 64-bit number, so a parser that goes
  // through a signed type would lose these runs. A start of 0 must also count as a valid number.
  for (const RecoveryRun& run : {RecoveryRun{UINT64_MAX, UINT64_MAX},
                                 RecoveryRun{UINT64_MAX - 5, UINT64_MAX - 9}, RecoveryRun{1, 0}}) {
    ASSERT_TRUE(writeRecovery(working(), run, "LEVEL01.RVL", kNew));
    const std::vector<KeptWork> found = kept("LEVEL01.RVL");
    ASSERT_EQ(found.size(), 1u) << run.pid << "-" << run.startMs;
    EXPECT_EQ(found[0].run, run);
    EXPECT_EQ(keptBytes(found[0]), kNew);
    // Removed before the next round, which again expects exactly one recovery.
    removeRecovery(working(), run, "LEVEL01.RVL");
  }
}

TEST_F(RecoveryTest, WorkOfEndedRunsIsWhatWasKeptBefore) {
  const RunningProcess other;
  const RecoveryRun running{other.pid(), 1};
  const RecoveryRun ended{endedProcess(), 3000};
  ASSERT_TRUE(writeRecovery(working(), running, "LEVEL01.RVL", kOld));
  ASSERT_TRUE(writeRecovery(working(), ended, "LEVEL01.RVL", kNew));
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew));  // an earlier run of our pid
  ASSERT_TRUE(writeRecovery(working(), kRunB, "LEVEL01.RVL", kOld));  // the run that looks
  // Of the four recoveries two are left out: that of the live process, and kRunB's own. kRunA
  // counts as ended because it has the looking run's process id but another start, and one process
  // id cannot belong to two runs at once.
  std::vector<KeptWork> before = keptWorkOfEndedRuns(working(), kRunB, "LEVEL01.RVL");
  ASSERT_EQ(before.size(), 2u);
  for (const KeptWork& work : before) EXPECT_TRUE(work.run == ended || work.run == kRunA);

  // A copy kept beside this run's own is a recovery of its own: written over nothing, ended work
  // from then on even for this run, and this run's own recovery stays as it was.
  for (const Bytes* bytes : {&kNew, &kNew}) {
    // The loop passes the same bytes twice on purpose: the second copy must get a name of its own
    // and not replace the first. The ended work thus grows from 2 to 4, and the whole list from 4
    // to 6.
    const KeptCopy copy = keepCopy(working(), kRunB, "LEVEL01.RVL", *bytes);
    ASSERT_TRUE(copy.outcome) << copy.outcome.reason;
    EXPECT_NE(copy.name, keptName(kRunB, "LEVEL01.RVL"));
  }
  before = keptWorkOfEndedRuns(working(), kRunB, "LEVEL01.RVL");
  ASSERT_EQ(before.size(), 4u) << "both copies are kept work";
  const std::vector<KeptWork> all = kept("LEVEL01.RVL");
  ASSERT_EQ(all.size(), 6u);
  for (const KeptWork& work : all) {
    if (work.run == kRunB) {
      EXPECT_EQ(keptBytes(work), kOld) << "this run's own is untouched";
    } else if (work.run == ended) {
      EXPECT_EQ(keptBytes(work), kNew) << "the ended run's is untouched";
    }
  }
}

// A process id handed out again: the run that kept the work ended, however its id is used now.
// The process start each record tells is what decides; a record that tells none (an earlier
// version's) is taken as running while its id is, and listed all the same.
TEST_F(RecoveryTest, AReusedProcessIdIsAnEndedRun) {
  const RunningProcess other;
  // The live process's real start text. The cases below use it as it is for a match, and with "0"
  // appended for a start that cannot match.
  const std::string start = processStartOf(other.pid()).start;
  ASSERT_FALSE(start.empty()) << "this system tells when a process started";
  // A second process id that is sure to be in use and is not this test's own.
  const uint64_t parent = static_cast<uint64_t>(::getppid());
  // Id and start must both match a live process for a run to count as running. With the start
  // changed, a live id is an ended run; with no start told, the live id alone decides; with a dead
  // id, even a start copied from a live process does not help.
  const struct {
    const char* label;
    RecoveryRun run;
    bool ended;
  } cases[] = {
      {"the live process", {other.pid(), 5, start}, false},
      {"its id, another start", {other.pid(), 6, start + "0"}, true},
      {"the test's parent, another start", {parent, 7, "0/1"}, true},
      {"no start told", {parent, 8, ""}, false},
      {"no process", {endedProcess(), 9, start}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(writeRecovery(working(), c.run, "LEVEL01.RVL", kNew));
    markLevelOpen(working(), c.run, "LEVEL01.RVL");
    const std::vector<KeptWork> ended = keptWorkOfEndedRuns(working(), kRunA, "LEVEL01.RVL");
    EXPECT_EQ(ended.size(), c.ended ? 1u : 0u);
    const std::vector<uint64_t> open = otherEditorsWithLevelOpen(working(), kRunA, "LEVEL01.RVL");
    EXPECT_EQ(open.size(), c.ended ? 0u : 1u) << "a reused id is no editor";
    // Looked at after otherEditorsWithLevelOpen, because that call also deletes the marks of ended
    // runs it meets. A mark must survive it exactly when its run is still going.
    EXPECT_EQ(fs::exists(inStore(keptName(c.run, "LEVEL01.RVL", ".open"))), !c.ended);
    ASSERT_EQ(kept("LEVEL01.RVL").size(), 1u) << "listed, ended or not";
    // Compared on its own because == on two runs does not look at the process start, as the record
    // test at the end shows.
    EXPECT_EQ(kept("LEVEL01.RVL")[0].run.processStart, c.run.processStart);
    // Recovery and mark both go, so the next case starts with none and its counts of 0 and 1 hold.
    removeRecovery(working(), c.run, "LEVEL01.RVL");
    unmarkLevelOpen(working(), c.run, "LEVEL01.RVL");
  }
  EXPECT_EQ(startRecoveryRun().processStart, processStartOf(currentProcessId()).start);
}

TEST_F(RecoveryTest, AnEarlierVersionsRecoveryIsFoundUnlessItsFolderIsAnothers) {
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL02.RVL", kOld));  // makes the store
  // The older naming is the folder digest and the plain level name, with no run in it, and the
  // file holds the bare level without a record. Since no run is told, it is listed with process id
  // 0 and counts as ended work.
  const std::string legacy = inStore(recoveryDigestOf(working()) + "-LEVEL01.RVL");
  writeFile(legacy, kNew);
  std::vector<KeptWork> found = keptWorkOfEndedRuns(working(), kRunB, "LEVEL01.RVL");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].run.pid, 0u);
  EXPECT_EQ(keptBytes(found[0]), kNew);

  // A ".folder" file beside such recoveries tells which folder the digest stands for. Without one
  // the recovery was accepted above; now it names "/else" and not the working folder, so the
  // recovery is taken as another folder's and left out.
  writeFile(inStore(recoveryDigestOf(working()) + ".folder"), Bytes{'/', 'e', 'l', 's', 'e', '\n'});
  EXPECT_TRUE(kept("LEVEL01.RVL").empty());
  EXPECT_EQ(recover({"LEVEL01.RVL"}).reason, "no recovery of LEVEL01.RVL is kept");
}

TEST_F(RecoveryTest, StateFolderFallsBackToHome) {
  const std::string home = (folder_.parent_path() / "home").string();
  const std::string inHome = home + "/.local/state/brimstack-editor/recovery";
  // An XDG_STATE_HOME that is unset, empty or relative is passed over in favour of HOME, and HOME
  // must be absolute too. An empty folder in a case means that no place is left, and then writing
  // and listing must both say so.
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
    // Both values live for one round only, so each case starts from the environment the fixture
    // set up.
    EnvironmentValue state("XDG_STATE_HOME", c.state);
    EnvironmentValue homeValue("HOME", c.home);
    EXPECT_EQ(recoveryFolder(), c.folder) << what;
    if (c.folder.empty()) {
      const WriteOutcome written = writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew);
      EXPECT_FALSE(written) << what;
      EXPECT_NE(written.reason.find("no place for recoveries"), std::string::npos) << what;
      EXPECT_NE(listKeptWork(working()).reason.find("no place for recoveries"), std::string::npos)
          << "a listing says so too, " << what;
    }
  }
  {
    EnvironmentValue state("XDG_STATE_HOME", std::nullopt);
    EnvironmentValue homeValue("HOME", home);
    ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew));
    EXPECT_TRUE(fs::exists(inHome + "/" + keptName(kRunA, "LEVEL01.RVL")));
  }
  // The relative values are what this guards against: taken as they stand, they would have made
  // folders inside the working folder.
  EXPECT_TRUE(entries().empty());
}

TEST_F(RecoveryTest, TheStoreIsMadePrivateAndAnUntrustworthyOneIsRefused) {
  // Under this mask a folder made with default permissions gets 0755 and a file 0644. Finding 0700
  // and 0600 below shows that the store asks for the narrower modes itself. The mask belongs to
  // the whole process, so it is put back before any check can end the test.
  const mode_t previousMask = ::umask(0022);  // the usual one: the folders are private all the same
  const WriteOutcome written = writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew);
  ::umask(previousMask);
  ASSERT_TRUE(written) << written.reason;
  const fs::path store = stateFolder_ / "brimstack-editor/recovery";
  for (const fs::path& folder : {stateFolder_, stateFolder_ / "brimstack-editor", store}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
  struct stat file {};
  ASSERT_EQ(::stat(inStore(keptName(kRunA, "LEVEL01.RVL")).c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 07777, 0600u);

  const fs::path elsewhere = folder_.parent_path() / "elsewhere";
  fs::create_directory(elsewhere);
  // Each make spoils a fresh private store in one way, and reason is the part of the refusal that
  // must name that way.
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"open to others", [&] { ::chmod(store.c_str(), 0777); }, "is open to others (mode 0777)"},
      {"open to its group", [&] { ::chmod(store.c_str(), 0750); }, "is open to others (mode 0750)"},
      {"a link",
       [&] {
         // The folder has to go first, as a link cannot be made over an existing name.
         fs::remove_all(store);
         fs::create_directory_symlink(elsewhere, store);
       },
       "is a link"},
      {"another user's",
       [&] {
         // Only root can give a folder to another user. For anyone else the store stays a good
         // one, the write would succeed, and so the loop skips the case after make returns.
         if (::geteuid() != 0) return;
         fs::create_directory(store);
         ::chmod(store.c_str(), 0700);
         ASSERT_EQ(::chown(store.c_str(), 12345, 12345), 0);
       },
       "belongs to another user"},
  };
  for (const auto& c : cases) {
    // For a link, remove_all deletes the link and leaves its target, so elsewhere is still there
    // to be checked at the end.
    fs::remove_all(store);  // a link, or the folder
    fs::create_directory(store);
    ::chmod(store.c_str(), 0700);
    c.make();
    if (std::string(c.name) == "another user's" && ::geteuid() != 0) continue;
    const WriteOutcome refused = writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew);
    EXPECT_FALSE(refused) << c.name;
    EXPECT_NE(refused.reason.find(c.reason), std::string::npos) << c.name << ": " << refused.reason;
    EXPECT_NE(refused.reason.find("the recovery folder is refused"), std::string::npos);
    const KeptWorkList list = listKeptWork(working());
    EXPECT_TRUE(list.kept.empty()) << c.name;
    EXPECT_NE(list.reason.find(c.reason), std::string::npos) << c.name;
  }
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing was written through the link";
}

TEST_F(RecoveryTest, NothingInTheStoreIsFollowedAndTemporariesOfKilledWritesAreSwept) {
  ASSERT_TRUE(writeRecovery(working(), kRunB, "LEVEL02.RVL", kOld));  // makes the store
  const fs::path outside = folder_.parent_path() / "outside.txt";
  writeFile(outside.string(), Bytes{'k', 'e', 'e', 'p'});
  // The link sits at exactly the name kRunA's write will use. The next two take the place of its
  // open mark and of an older-style recovery, so each kind of file the store reads or writes is
  // met once as a link.
  const std::string planted = inStore(keptName(kRunA, "LEVEL01.RVL"));
  fs::create_symlink(outside, planted);
  fs::create_symlink(outside, inStore(keptName(kRunA, "LEVEL01.RVL", ".open")));
  fs::create_symlink(outside, inStore(recoveryDigestOf(working()) + "-LEVEL03.RVL"));
  // A temporary's name carries the id of the process that writes it. This one belongs to a process
  // that has ended, so nobody will finish it.
  const std::string abandoned = inStore(".brim-" + std::to_string(endedProcess()) + "-0.tmp");
  writeFile(abandoned, Bytes{1});

  EXPECT_EQ(kept().size(), 1u) << "links are never listed";
  const WriteOutcome written = writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew);
  EXPECT_FALSE(written) << "a link in the recovery's place is refused, not written through";
  EXPECT_EQ(written.reason, "a link");
  markLevelOpen(working(), kRunA, "LEVEL01.RVL");
  removeRecovery(working(), kRunA, "LEVEL01.RVL");
  // Checked after the write, the mark and the removal, so one comparison covers all three: had any
  // of them gone through a link, the target would have changed.
  EXPECT_EQ(readFile(outside.string()), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_TRUE(fs::is_symlink(planted)) << "a link is not removed either";
  EXPECT_EQ(recover({"LEVEL03.RVL"}).reason, "no recovery of LEVEL03.RVL is kept");
  EXPECT_FALSE(fs::exists("LEVEL03.RVL"));
  EXPECT_FALSE(fs::exists(abandoned)) << "a killed write's temporary is swept";
}

TEST_F(RecoveryTest, OpenMarksOfOtherRunningEditorsAreToldAndStaleOnesIgnored) {
  const std::string here = working();
  // The function runs in the other process, so currentProcessId() there gives that process's id.
  // The mark tells no process start, and so it counts as live for as long as the id is in use.
  const RunningProcess other([&] {
    markLevelOpen(here, RecoveryRun{currentProcessId(), 5}, "LEVEL01.RVL");
  });
  const RecoveryRun ended{endedProcess(), 1};
  markLevelOpen(working(), ended, "LEVEL01.RVL");
  markLevelOpen(working(), kRunA, "LEVEL01.RVL");  // an earlier run of our own pid: stale too
  markLevelOpen(working(), kRunB, "LEVEL01.RVL");
  // Four marks exist, and one is told: the ended process's and kRunA's are stale, and kRunB's is
  // the asking run's own. The same call clears the two stale ones, which the next checks look for.
  EXPECT_EQ(otherEditorsWithLevelOpen(working(), kRunB, "LEVEL01.RVL"),
            std::vector<uint64_t>{other.pid()});
  EXPECT_FALSE(fs::exists(inStore(keptName(ended, "LEVEL01.RVL", ".open"))))
      << "the mark of an ended process goes";
  EXPECT_FALSE(fs::exists(inStore(keptName(kRunA, "LEVEL01.RVL", ".open"))));
  EXPECT_TRUE(otherEditorsWithLevelOpen(working(), kRunB, "LEVEL02.RVL").empty());
  unmarkLevelOpen(working(), kRunB, "LEVEL01.RVL");
  EXPECT_FALSE(fs::exists(inStore(keptName(kRunB, "LEVEL01.RVL", ".open"))));
  EXPECT_TRUE(kept().empty()) << "marks are not recoveries";
}

TEST_F(RecoveryTest, RecoverTakesTheNewestAndKeepsTheFileItReplacesAsTheNewest) {
  writeFile("LEVEL01.RVL", kOld);
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew));
  // Dated far back, the first recovery stays the oldest however many copies follow, so left.back()
  // is that one in each round.
  setTime(inStore(keptName(kRunA, "LEVEL01.RVL")), 1000);
  size_t keptCount = 1;
  // Each recover swaps the file with the newest recovery, so a second one undoes the first. The
  // file goes from kOld to kNew, back to kOld and to kNew again, while the list grows from 1 to 2,
  // 3 and 4 because the replaced file is added and the one taken is not removed.
  for (const Bytes* level : {&kNew, &kOld, &kNew}) {
    const RecoverOutcome outcome = recover({"LEVEL01.RVL"});
    ASSERT_TRUE(outcome.recovered) << outcome.reason;
    EXPECT_EQ(outcome.reason, "the file it replaced is kept as its newest recovery");
    EXPECT_EQ(readFile("LEVEL01.RVL"), *level);
    const std::vector<KeptWork> left = kept("LEVEL01.RVL");
    ASSERT_EQ(left.size(), ++keptCount) << "the recovery taken stays";
    EXPECT_EQ(keptBytes(left[0]), *level == kNew ? kOld : kNew);
    EXPECT_EQ(keptBytes(left.back()), kNew) << "the first stays as it was";
    EXPECT_EQ(entries(), std::vector<std::string>{"LEVEL01.RVL"});
  }
}

TEST_F(RecoveryTest, RecoverPicksDropsAndForces) {
  const Bytes kThird = oneCellLevel(3);
  // Ten zero bytes are no level, yet writeRecovery keeps them; damage is judged only when a
  // recovery is brought back.
  const Bytes damaged(10, 0);
  writeFile("LEVEL01.RVL", kOld);
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kThird));
  ASSERT_TRUE(writeRecovery(working(), {kRunA.pid, 7}, "LEVEL01.RVL", damaged));
  ASSERT_TRUE(writeRecovery(working(), kRunB, "LEVEL01.RVL", kNew));
  // These times fix the numbers used below: 1 is kNew, 2 the damaged one, 3 kThird. The damaged
  // one's run has the smallest start, 7, but still comes second, as the file's time decides and
  // not the run's start.
  setTime(inStore(keptName(kRunA, "LEVEL01.RVL")), 1000);
  setTime(inStore(keptName({kRunA.pid, 7}, "LEVEL01.RVL")), 2000);
  setTime(inStore(keptName(kRunB, "LEVEL01.RVL")), 3000);

  RecoverOutcome outcome = recover({"LEVEL01.RVL", 4});
  EXPECT_FALSE(outcome.recovered);
  EXPECT_EQ(outcome.reason, "there is no recovery 4 of LEVEL01.RVL (3 kept)");
  outcome = recover({"LEVEL01.RVL", 2});
  EXPECT_FALSE(outcome.recovered) << "a damaged recovery is refused";
  EXPECT_EQ(outcome.reason,
            "its recovery is damaged: it is 10 bytes, shorter than a level's header (--force "
            "takes it all the same)");
  EXPECT_EQ(readFile("LEVEL01.RVL"), kOld);
  outcome = recover({"LEVEL01.RVL", 3});
  ASSERT_TRUE(outcome.recovered) << outcome.reason;
  EXPECT_EQ(readFile("LEVEL01.RVL"), kThird);

  // Now: the copy of kOld (newest), kNew, the damaged one, kThird (taken, and kept).
  std::vector<KeptWork> left = kept("LEVEL01.RVL");
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(keptBytes(left[0]), kOld);
  // Dropping kNew, second in the list, moves the damaged recovery from place 3 to place 2, which
  // is the number the forced recover asks for.
  EXPECT_TRUE(dropKeptWork(working(), left[1]));
  outcome = recover({"LEVEL01.RVL", 2, true});
  ASSERT_TRUE(outcome.recovered) << outcome.reason;
  EXPECT_NE(outcome.reason.find("taken although damaged: it is 10 bytes"), std::string::npos)
      << outcome.reason;
  EXPECT_EQ(readFile("LEVEL01.RVL"), damaged);
}

TEST_F(RecoveryTest, RecoverRefusesAndTouchesNothing) {
  // setUp runs once the level file and the recovery are in place, and changes only what the case
  // is about. The path case names the very same file through "./" and must be refused all the
  // same.
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::string levelFile;
    const char* reason;
  } cases[] = {
      {"no recovery", [] {}, "LEVEL01.RVL", "no recovery of LEVEL01.RVL is kept"},
      {"a path", [] {}, "./LEVEL01.RVL", "only a file name in the working folder"},
      {"a level file larger than a level",
       [] { writeFile("LEVEL01.RVL", Bytes(kMaxLevelFileBytes + 1, 0)); }, "LEVEL01.RVL",
       "the file is larger than any level file can be"},
      {"a level file that is a FIFO",
       [] {
         fs::remove("LEVEL01.RVL");
         ASSERT_EQ(::mkfifo("LEVEL01.RVL", 0644), 0);
       },
       "LEVEL01.RVL", "the file cannot be read (not a regular file (a FIFO))"},
  };
  for (const auto& c : cases) {
    writeFile("LEVEL01.RVL", kOld);
    if (std::string(c.name) != "no recovery") {
      ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew));
    }
    c.setUp();
    // A FIFO must not be read by the test itself: opening one for reading waits until a writer
    // comes. The bytes are taken after setUp, so the oversized file is compared with itself and
    // not with kOld.
    const bool plain = fs::is_regular_file("LEVEL01.RVL");
    const Bytes level = plain ? readFile("LEVEL01.RVL") : Bytes{};
    const RecoverOutcome outcome = recover({c.levelFile});
    EXPECT_FALSE(outcome.recovered) << c.name;
    // Position 0 means that the message must begin with the expected text, not merely contain it.
    EXPECT_EQ(outcome.reason.find(c.reason), 0u) << c.name << ": " << outcome.reason;
    if (plain) {
      EXPECT_EQ(readFile("LEVEL01.RVL"), level) << c.name;
    }
    const std::vector<KeptWork> left = kept("LEVEL01.RVL");
    // Still one recovery: a refused recover has also not stored a copy of the file it was about to
    // replace.
    EXPECT_EQ(left.size(), std::string(c.name) == "no recovery" ? 0u : 1u) << c.name;
    for (const KeptWork& work : left) EXPECT_EQ(keptBytes(work), kNew) << c.name;
    removeRecovery(working(), kRunA, "LEVEL01.RVL");
    fs::remove("LEVEL01.RVL");
  }
}

TEST_F(RecoveryTest, RecoverWithoutALevelFileMovesTheRecoveryIn) {
  ASSERT_TRUE(writeRecovery(working(), kRunA, "LEVEL01.RVL", kNew));
  const RecoverOutcome outcome = recover({"LEVEL01.RVL"});
  ASSERT_TRUE(outcome.recovered) << outcome.reason;
  EXPECT_EQ(outcome.reason, "there was no file to replace");
  EXPECT_EQ(readFile("LEVEL01.RVL"), kNew);
  // One and not two, unlike in the tests above: with no file replaced there is no copy to add.
  EXPECT_EQ(kept("LEVEL01.RVL").size(), 1u) << "the recovery taken stays";
}

TEST(RecoveryRecordTest, ReadsBackWhatItWritesAndRefusesTheRest) {
  const Bytes level = oneCellLevel(5);
  const std::vector<uint8_t> record =
      encodeRecoveryRecord("/work/folder", "LEVEL01.RVL", {42, 7, "boot/99"}, level);
  std::string reason;
  const std::optional<RecoveryRecord> parsed = parseRecoveryRecord(record, reason);
  ASSERT_TRUE(parsed) << reason;
  EXPECT_EQ(parsed->workingFolder, "/work/folder");
  EXPECT_EQ(parsed->levelFile, "LEVEL01.RVL");
  // The expected run has no process start while the parsed one has "boot/99", and they still
  // compare equal. Hence the separate check that follows.
  EXPECT_EQ(parsed->run, (RecoveryRun{42, 7}));
  EXPECT_EQ(parsed->run.processStart, "boot/99");
  EXPECT_EQ(Bytes(parsed->levelBytes.begin(), parsed->levelBytes.end()), level);

  // A record of the version before the process start was kept, written out byte by byte.
  std::vector<uint8_t> older = {'B', 'R', 'I', 'M', 'K', 'E', 'P', 'T', 1, 2,
                                0,   '/', 'w', 3,   0,   'L', 'V', 'L', 42};
  // Seven zero bytes after the 42 complete a 64-bit process id, low byte first; the start of 7
  // follows in the same form. Before them stand the eight-letter mark, the version byte 1, and the
  // two names, each after a 16-bit length: 2, 0 for "/w" and 3, 0 for "LVL".
  older.insert(older.end(), 7, 0);
  older.insert(older.end(), {7, 0, 0, 0, 0, 0, 0, 0});
  older.insert(older.end(), level.begin(), level.end());
  const std::optional<RecoveryRecord> old = parseRecoveryRecord(older, reason);
  ASSERT_TRUE(old) << reason;
  EXPECT_EQ(old->workingFolder, "/w");
  EXPECT_EQ(old->levelFile, "LVL");
  EXPECT_EQ(old->run, (RecoveryRun{42, 7}));
  EXPECT_EQ(old->run.processStart, "");
  EXPECT_EQ(Bytes(old->levelBytes.begin(), old->levelBytes.end()), level);

  // The mark is checked first, so no bytes at all and a bare level are both "not a recovery file".
  // Nine bytes hold only the mark and the version. Thirty are too few as well, since mark, version
  // and the two names alone take 9 + 12 + 11 = 32.
  const struct {
    std::vector<uint8_t> bytes;
    const char* reason;
  } refused[] = {
      {{}, "not a recovery file"},
      {level, "not a recovery file"},
      {std::vector<uint8_t>(record.begin(), record.begin() + 9), "cut short"},
      {std::vector<uint8_t>(record.begin(), record.begin() + 30), "cut short"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(parseRecoveryRecord(c.bytes, reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
  std::vector<uint8_t> otherVersion = record;
  // Byte 8 is the version, right after the eight-letter mark. The rest of the record stays whole,
  // so the version alone must cause the refusal.
  otherVersion[8] = 9;
  EXPECT_FALSE(parseRecoveryRecord(otherVersion, reason));
  EXPECT_EQ(reason, "a recovery file of another version");
}

}  // namespace
}  // namespace brimstack
