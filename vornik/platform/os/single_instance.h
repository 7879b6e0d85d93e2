#pragma once
// Inside the OS layer: one running instance per user and window class, through a lock file in
// $XDG_RUNTIME_DIR, and the requests another process may send the running one.

#include <sys/types.h>

#include <string>

// Takes the lock for `name` and keeps it until ReleaseInstanceLock; false if another process
// holds it.
bool TakeInstanceLock(const std::string& name);
void ReleaseInstanceLock();
// The process that holds the lock for `name`, or 0 when none does.
pid_t InstanceLockHolder(const std::string& name);
// Asks a running instance to bring its window to the front.
bool AskToRaise(pid_t holder);

// Installs the handlers of SIGTERM and SIGINT (close) and of the raise request.
void InstallDesktopSignals();
// Takes the signals that arrived since the last call.
bool TakeCloseSignal();
bool TakeRaiseSignal();
