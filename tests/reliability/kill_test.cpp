// A child process saves a large level over and over and is killed at random moments: the level
// file is always one of the two versions, whole, and the temporary files that killed saves leave
// do not pile up. A child editor that presses Ctrl+R over unsaved edits, twice, and then runs
// `recover` twice is killed at random moments too: every version it ever had in a file is still
// in one. BRIMSTACK_KILLS sets the number of kills (200 unless set; half of it for the editor).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "files/file_io.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/editor_session.h"
#include "support/kept_work.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/running_process.h"

namespace brimstack {
namespace {

int killCount() {
  const char* text = std::getenv("BRIMSTACK_KILLS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : 200;
}

// A 256 x 256 level whose every cell depends on `version`, so two versions differ throughout.
std::unique_ptr<LevelGrid> largeLevel(int version) {
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = kMaxLevelSize;
  grid->mapV = kMaxLevelSize;
  grid->header = buildHeader(grid->mapH, grid->mapV);
  for (int h = 1; h <= kMaxLevelSize; ++h) {
    for (int v = 1; v <= kMaxLevelSize; ++v) {
      grid->tilePlane[h][v] = (h * 131 + v * 7 + version * 4001) % 65278;
      grid->objectPlane[h][v] = (h * 3 + v * 257 + version) % 32768;
    }
  }
  return grid;
}

void sleepMicroseconds(long microseconds) {
  timespec wait{microseconds / 1000000, (microseconds % 1000000) * 1000};
  while (::nanosleep(&wait, &wait) != 0) {
  }
}

using KillTest = LevelFolderTest;

TEST_F(KillTest, KilledSavesLeaveTheOldOrTheNewFileWholeAndNoTemporariesPileUp) {
  const auto first = largeLevel(1);
  const auto second = largeLevel(2);
  const FileBytes firstBytes = levelFileBytes(*first);
  const FileBytes secondBytes = levelFileBytes(*second);
  ASSERT_NE(firstBytes, secondBytes);
  ASSERT_TRUE(saveLevel(*first, "1"));

  // How long a child takes from its start to the end of one save: the kills fall anywhere in
  // its first few saves.
  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = ::fork();
  ASSERT_GE(timed, 0);
  if (timed == 0) ::_exit(saveLevel(*second, "1") ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(timed, &status, 0), timed);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const long saveMicroseconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(0, 3 * saveMicroseconds + 100);
  const int kills = killCount();
  int sawFirst = 0;
  int sawSecond = 0;
  int leftTemporary = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        saveLevel(*second, "1");
        saveLevel(*first, "1");
      }
    }
    sleepMicroseconds(delay(random));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

    const std::vector<uint8_t> now = readFile("LEVEL01.RVL");
    if (now == firstBytes) {
      ++sawFirst;
    } else if (now == secondBytes) {
      ++sawSecond;
    } else {
      FAIL() << "after kill " << kill << " the level file holds " << now.size()
             << " bytes of neither version";
    }
    // At most the temporary file of the save just killed; the next save removes it.
    const std::vector<std::string> names = entries();
    ASSERT_LE(names.size(), 2u) << "after kill " << kill << ": " << names[0] << ", " << names[1]
                                << ", ...";
    if (names.size() == 2) ++leftTemporary;
  }
  ASSERT_TRUE(saveLevel(*first, "1"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL"}));
  std::printf(
      "kills: %d survived (a save of %ld us); old or new file: %d first, %d second; "
      "killed while writing its temporary file: %d\n",
      kills, saveMicroseconds, sawFirst, sawSecond, leftTemporary);
}

using KillEditorTest = EditorSessionTest;

// The level bytes of every sound recovery of LEVEL01.RVL, and whose run wrote each.
struct KeptVersions {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<uint64_t> pids;
};
KeptVersions keptVersions() {
  KeptVersions versions;
  for (const KeptWork& kept : keptOf("LEVEL01.RVL")) {
    const KeptBytes read = readKeptWork(realFolder(), kept);
    if (!read.read) continue;
    versions.bytes.emplace_back(read.bytes.begin(), read.bytes.end());
    versions.pids.push_back(kept.run.pid);
  }
  return versions;
}

TEST_F(KillEditorTest, KilledCtrlRAndRecoverLeaveEveryVersionInSomeFile) {
  const auto loaded = largeLevel(1);
  const auto older = largeLevel(2);
  const auto newer = largeLevel(3);
  ASSERT_TRUE(saveLevel(*loaded, "1"));
  const std::vector<uint8_t> loadedBytes = readFile("LEVEL01.RVL");
  const std::vector<uint8_t> olderBytes = plainBytes(levelFileBytes(*older));
  const std::vector<uint8_t> newerBytes = plainBytes(levelFileBytes(*newer));

  // The child: a paint, Ctrl+R (the newer comes in), a paint, Ctrl+R (the older), F10; then
  // `recover` twice. What the paints make is only ever in memory until Ctrl+R keeps it.
  const ScriptedPoll paint = at(mapCellX(2), mapCellY(2), kLeftButton);
  ScriptedPoll ctrlR = holding({});
  ctrlR.shortcuts = {Shortcut::RecoverKeptWork};
  const std::vector<ScriptedPoll> polls = {
      holding({}), paint,       holding({}), ctrlR,       holding({}),
      paint,       holding({}), ctrlR,       holding({}), holding({scan::F10})};
  // A paint sets the tile of cell (2, 2) to the tile picked, whatever the level.
  const auto painted = [&](const LevelGrid& level) {
    auto session = runScript({holding({}), paint, holding({})});
    auto edited = std::make_unique<LevelGrid>(level);
    edited->tilePlane[2][2] = session->grid->tilePlane[2][2];
    return plainBytes(levelFileBytes(*edited));
  };
  const std::vector<uint8_t> firstEdit = painted(*loaded);
  const std::vector<uint8_t> secondEdit = painted(*newer);
  ASSERT_NE(firstEdit, loadedBytes);
  ASSERT_NE(secondEdit, newerBytes);

  const auto setUp = [&] {
    writeFile("LEVEL01.RVL", loadedBytes);
    std::filesystem::remove_all(stateFolder_ / "brimstack-editor");
    const RecoveryRun olderRun{endedProcess(), 1};
    const RecoveryRun newerRun{endedProcess(), 2};
    ASSERT_TRUE(writeRecovery(realFolder(), olderRun, "LEVEL01.RVL", olderBytes));
    ASSERT_TRUE(writeRecovery(realFolder(), newerRun, "LEVEL01.RVL", newerBytes));
    for (const KeptWork& kept : keptOf("LEVEL01.RVL")) {
      const time_t written = kept.run == olderRun ? 1000 : 2000;
      const timespec times[2] = {{written, 0}, {written, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (recoveryFolder() + "/" + kept.name).c_str(), times, 0), 0);
    }
  };
  const auto child = [&]() -> pid_t {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    Session session;
    session.platform.typeAtPrompt("1\r");
    for (const ScriptedPoll& poll : polls) session.platform.addPoll(poll);
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    FolderOpening working = openFolder(".");
    for (int k = 0; k < 2; ++k) {
      recoverLevel(working.folder, startRecoveryRun(), {"LEVEL01.RVL"}, levelFileDamage);
    }
    ::_exit(0);
  };

  // How long the child takes from its start to its end: the kills fall anywhere in it.
  setUp();
  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = child();
  ASSERT_GE(timed, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(timed, &status, 0), timed);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const long childMicroseconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
  {
    const KeptVersions after = keptVersions();
    for (const std::vector<uint8_t>* version : {&firstEdit, &secondEdit}) {
      ASSERT_NE(std::find(after.bytes.begin(), after.bytes.end(), *version), after.bytes.end())
          << "a whole run keeps each edit Ctrl+R replaced (" << after.bytes.size() << " kept, edit "
          << (version == &firstEdit ? 1 : 2) << ")";
    }
  }

  std::mt19937 random(20270102);
  std::uniform_int_distribution<long> delay(0, childMicroseconds);
  const int kills = std::max(killCount() / 2, 1);
  int sawEdits = 0;
  int sawRecovered = 0;
  for (int kill = 0; kill < kills; ++kill) {
    setUp();
    const pid_t killed = child();
    ASSERT_GE(killed, 0);
    sleepMicroseconds(delay(random));
    ::kill(killed, SIGKILL);
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);

    const KeptVersions kept = keptVersions();
    std::vector<std::vector<uint8_t>> inFiles = kept.bytes;
    const std::vector<uint8_t> level = readFile("LEVEL01.RVL");
    inFiles.push_back(level);
    const auto inAFile = [&](const std::vector<uint8_t>& version) {
      return std::find(inFiles.begin(), inFiles.end(), version) != inFiles.end();
    };
    for (const std::vector<uint8_t>* version : {&loadedBytes, &olderBytes, &newerBytes}) {
      ASSERT_TRUE(inAFile(*version)) << "after kill " << kill << " a version is in no file";
    }
    // The child's first recovery is of its first edit; once it has written one, or once a
    // `recover` has changed the level file, that edit is in a file for good.
    const bool wroteOne = std::find(kept.pids.begin(), kept.pids.end(),
                                    static_cast<uint64_t>(killed)) != kept.pids.end();
    if (wroteOne || level != loadedBytes) {
      ASSERT_TRUE(inAFile(firstEdit)) << "after kill " << kill << " the first edit is lost";
      ++sawEdits;
    }
    if (level != loadedBytes) {
      ASSERT_TRUE(inAFile(secondEdit)) << "after kill " << kill << " the second edit is lost";
      ++sawRecovered;
    }
  }
  std::printf(
      "kills: %d of an editor pressing Ctrl+R and recovering (%ld us); its edits kept after %d, "
      "the level recovered after %d\n",
      kills, childMicroseconds, sawEdits, sawRecovered);
}

}  // namespace
}  // namespace brimstack
