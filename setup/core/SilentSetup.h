#pragma once
// The setup without a window: the unattended install (--silent) and the list of languages
// (--list-languages). Both go through the wizard's own start-up steps and hand-off.

#include <QString>

#include "core/SetupOptions.h"

// Where the setup finds its files and its registry store.
struct SilentSite {
  QString programFolder;  // ends in a separator
  QString registryPath;
};

// Reads the pointer file and the setup data, chooses the language, checks that the licence was
// accepted, probes for the application manager, hands the description file over and waits. The
// manager is told through its environment to show no window and no box. Every failure is one line
// on standard error (and in the log); returns a SetupExitStatus.
int RunSilentSetup(const SilentSite& site, const SetupOptions& options);

// Prints the languages the setup data offers, one a line: id, name, and "default" beside the one
// the wizard starts in. Returns a SetupExitStatus (1 when the setup data cannot be read).
int ListLanguages(const SilentSite& site);
