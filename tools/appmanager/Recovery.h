#pragma once
// Keeping two runs apart, and finishing or undoing what a killed run left.

#include <QString>
#include <vector>

#include "InstallLocations.h"

// Held while this program changes the user's files: a second run that would change the same files
// or the same records waits for nothing and refuses at once, so that it never takes the first
// one's temporary files for debris. The locks are on the folders themselves (flock: the state
// folder, the program's folder, the data home), so no lock file is left behind, and two runs with
// different state folders but the same install places still exclude each other.
class StateLock {
 public:
  // Creates the state folder (for this user alone) and the install places' folders when needed.
  // Throws ESetupError when it cannot, when the state folder is not this user's alone, or when
  // another run holds a lock.
  explicit StateLock(const InstallLocations& where);
  ~StateLock();
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  std::vector<int> fds_;
};

// Finishes or undoes a move of files that a killed run left recorded in the journal, then removes
// the temporary files of ours found beside any target (a former file whose target is missing is
// put back instead). Call with the StateLock held, before anything else. Returns a line for the
// user when there was something to mend, else an empty string. Throws ESetupError when the
// journal cannot be completed (it is then left for the next run).
QString RecoverInterruptedWork(const InstallLocations& where);
