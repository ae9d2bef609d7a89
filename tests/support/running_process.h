// POSIX test helpers for other processes: one that runs until the scope ends (a second editor
// holding a level open), and the id of one that has ended (a crashed editor's marks).
#ifndef BRIMSTACK_TEST_SUPPORT_RUNNING_PROCESS_H
#define BRIMSTACK_TEST_SUPPORT_RUNNING_PROCESS_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace brimstack {

// A child that does what it is given, then waits until the scope ends and it is killed.
class RunningProcess {
 public:
  explicit RunningProcess(const std::function<void()>& first = [] {}) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      first();
      [[maybe_unused]] const ssize_t told = ::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~RunningProcess() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  uint64_t pid() const { return static_cast<uint64_t>(pid_); }

 private:
  pid_t pid_;
};

// A process id that no process has any more.
inline uint64_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<uint64_t>(child);
}

}  // namespace brimstack

#endif
