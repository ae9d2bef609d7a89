// The Windows twin of the termination watch: a console control handler. It runs on a thread of
// its own; for a close, logoff or shutdown Windows ends the process once it returns, so it waits
// for the main loop to have kept the work.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "termination_watch.h"

namespace brimstack {

namespace {

// Windows gives a closing console's processes 5 seconds before it ends them anyway.
constexpr DWORD kLongestWaitMs = 4500;
constexpr DWORD kWaitStepMs = 10;

std::atomic<int> requestedSignal{0};
std::atomic<bool> handled{false};

BOOL WINAPI recordConsoleEvent(DWORD event) {
  int signal = 0;
  switch (event) {
    case CTRL_C_EVENT:
      signal = SIGINT;
      break;
    case CTRL_BREAK_EVENT:
      signal = SIGBREAK;
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      signal = SIGTERM;
      break;
    default:
      return FALSE;
  }
  int none = 0;
  requestedSignal.compare_exchange_strong(none, signal);
  if (signal == SIGTERM) {
    for (DWORD waited = 0; waited < kLongestWaitMs && !handled.load(); waited += kWaitStepMs) {
      ::Sleep(kWaitStepMs);
    }
  }
  return TRUE;
}

}  // namespace

void watchTerminationRequests() { ::SetConsoleCtrlHandler(recordConsoleEvent, TRUE); }

int requestedTerminationSignal() { return requestedSignal.load(); }

void terminationHandled() { handled.store(true); }

}  // namespace brimstack
