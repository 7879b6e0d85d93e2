#pragma once

#include <QString>

#include "InstallLocations.h"

// Held while this program changes the user's files: a second run for the same user waits for
// nothing and refuses at once, so that it never takes the first one's temporary files for debris.
// The lock is on the state folder itself (flock), so no lock file is left behind.
class StateLock {
 public:
  // Creates the state folder when needed. Throws ESetupError when it cannot, or when another
  // run holds the lock.
  explicit StateLock(const InstallLocations& where);
  ~StateLock();
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  int fd_ = -1;
};

// Finishes or undoes a move of files that a killed run left recorded in the journal, then removes
// the temporary files of ours found beside any target (a former file whose target is missing is
// put back instead). Call with the StateLock held, before anything else. Returns a line for the
// user when there was something to mend, else an empty string. Throws ESetupError when the
// journal cannot be completed (it is then left for the next run).
QString RecoverInterruptedWork(const InstallLocations& where);
