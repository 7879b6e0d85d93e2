#pragma once
// Inside the OS layer: one running instance per user and window class, through a lock file in
// $XDG_RUNTIME_DIR, and the requests another process may send the running one.

#include <sys/types.h>

#include <string>

// Claims the instance lock for `name` at once and keeps it until ReleaseInstanceLock. Gives 0
// when this process holds it now (or there is no safe place for a lock: then it runs
// unguarded), else the holder's process id (-1 when the holder could not be told).
pid_t ClaimInstanceLock(const std::string& name);
void ReleaseInstanceLock();
// Asks a running instance to bring its window to the front.
bool AskToRaise(pid_t holder);

// Installs the handlers of SIGTERM and SIGINT (close) and of the raise request.
void InstallDesktopSignals();
// Takes the signals that arrived since the last call.
bool TakeCloseSignal();
bool TakeRaiseSignal();
