#pragma once
// Inside the OS layer: one running instance per user and window class, through a lock file in
// $XDG_RUNTIME_DIR, and the requests another process may send the running one.

#include <sys/types.h>

#include <string>

// Claims the instance lock for `name` at once and keeps it until ReleaseInstanceLock. Gives 0
// when this process holds it now, or when the lock cannot be taken for any reason other than
// another running instance (no safe place, an I/O error): then the game runs unguarded and says
// once on stderr why. Else the holder's process id (-1 when the holder could not be told).
pid_t ClaimInstanceLock(const std::string& name);
void ReleaseInstanceLock();
// Asks a running instance to bring its window to the front.
bool AskToRaise(pid_t holder);

// Installs the handlers of SIGTERM and SIGINT (close) and of the raise request.
void InstallDesktopSignals();
// Takes the signals that arrived since the last call.
bool TakeCloseSignal();
bool TakeRaiseSignal();

// While a box waits for the player nobody reads the close flag, so from here until
// KeepCloseSignals a close signal (or one that is already waiting) ends the process at once
// with `exitStatus`.
void EndOnCloseSignal(int exitStatus);
void KeepCloseSignals();

// The next skipped check is said again.
void ForgetSkippedInstanceCheck();
