// The POSIX twin of the termination watch: sigaction handlers that record the signal and return.
#include <signal.h>

#include <atomic>

#include "termination_watch.h"

namespace brimstack {

namespace {

// The one piece of state a signal handler may touch: lock-free, so the handler stays
// async-signal-safe.
std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void recordTerminationSignal(int signal) {
  int none = 0;
  requestedSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void watchTerminationRequests() {
  struct sigaction record {};
  record.sa_handler = recordTerminationSignal;
  sigemptyset(&record.sa_mask);
  // A read or write the signal interrupts goes on: the save in progress is finished, not failed.
  record.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &record, nullptr);
}

int requestedTerminationSignal() { return requestedSignal.load(); }

// The process ends when the editor returns from main; nothing waits for it here.
void terminationHandled() {}

}  // namespace brimstack
