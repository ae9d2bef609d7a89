// A child process saves a large level over and over and is killed at random moments: the level
// file is always one of the two versions, whole, and the temporary files that killed saves leave
// do not pile up. BRIMSTACK_KILLS sets the number of kills (200 unless set).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "support/level_test_folder.h"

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
  const std::vector<uint8_t> firstBytes = levelFileBytes(*first);
  const std::vector<uint8_t> secondBytes = levelFileBytes(*second);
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

}  // namespace
}  // namespace brimstack
