// The level writer against what only POSIX systems have: a file size limit that fails a write part
// way, read-only modes that root alone may ignore, and the mode and owner a replaced file keeps.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "level/level_file.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

using LevelFileTest = LevelFolderTest;

// Lowers the largest file this process may write, so that a write fails as on a full disk.
// Works for root too, where file permissions do not stop writes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // fail the write with EFBIG instead
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(LevelFileTest, WriteThatFailsPartWayLeavesTheOldFile) {
  const Bytes old = {1, 2, 3, 4, 5};
  writeFile("LEVEL01.RVL", old);
  {
    FileSizeLimit limit(100);
    EXPECT_EQ(saveLevel(level20By15(), "1").reason, "file too large");
  }
  EXPECT_EQ(readFile("LEVEL01.RVL"), old);
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL"}));
}

TEST_F(LevelFileTest, ReadOnlyFolderOrFileIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions say";
  const Bytes old = {1, 2, 3};
  writeFile("LEVEL01.RVL", old);
  writeFile("LEVEL02.RVL", old);
  ASSERT_EQ(::chmod("LEVEL02.RVL", 0444), 0);
  EXPECT_FALSE(saveLevel(level20By15(), "2"));
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  EXPECT_FALSE(saveLevel(level20By15(), "1"));
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  EXPECT_EQ(readFile("LEVEL01.RVL"), old);
  EXPECT_EQ(readFile("LEVEL02.RVL"), old);
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL", "LEVEL02.RVL"}));
}

// The saved level is a new file renamed into place; it takes over the old one's mode bits and,
// when root saves, its owner and group, so that a designer's shared level stays theirs.
TEST_F(LevelFileTest, ReplacedFileKeepsItsModeAndOwner) {
  writeFile("LEVEL01.RVL", {1, 2, 3});
  ASSERT_EQ(::chmod("LEVEL01.RVL", 0640), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("LEVEL01.RVL", 1234, 5678), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat("LEVEL01.RVL", &before), 0);
  ASSERT_TRUE(saveLevel(level20By15(), "1"));
  struct stat after {};
  ASSERT_EQ(::stat("LEVEL01.RVL", &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

#if defined(__linux__)
// The processors counted are those the thread may run on (taskset), whatever the machine has.
TEST(UsableProcessorsTest, FollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_LE(usableProcessors(), unsigned(CPU_COUNT(&all)));
  EXPECT_GE(usableProcessors(), 1u);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned onOne = usableProcessors();
  ::sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(onOne, 1u);
}
#endif

}  // namespace
}  // namespace brimstack
