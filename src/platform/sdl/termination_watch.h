// The system's requests that the editor end, caught for the SDL backend: SIGINT, SIGTERM and
// SIGHUP on POSIX systems; on Windows the console's Ctrl+C, Ctrl+Break and close events, a logoff
// or a shutdown. A request only sets a flag, which the main loop reads at its next poll, so that
// the unsaved work is kept before the program ends. termination_watch_posix.cpp and
// termination_watch_windows.cpp are the two systems' twins.
#ifndef BRIMSTACK_PLATFORM_SDL_TERMINATION_WATCH_H
#define BRIMSTACK_PLATFORM_SDL_TERMINATION_WATCH_H

namespace brimstack {

// Catches the requests from now on; called once, when the window has opened (until then the
// system's default ends the program, which has no work yet to lose).
void watchTerminationRequests();
// The signal of the first request caught (SIGINT, SIGTERM, SIGHUP; on Windows SIGINT, SIGBREAK,
// or SIGTERM for a close, logoff or shutdown), 0 while there is none. Later requests are ignored:
// a closed terminal may send SIGHUP twice, and the second must not cut short the first's keeping.
int requestedTerminationSignal();
// The program has done what it does before it ends. Windows ends a process whose console closes
// as soon as the handler returns, so the handler waits (a few seconds at most) for this.
void terminationHandled();

}  // namespace brimstack

#endif
