#pragma once
// One installation with its progress window, from start to exit status.

#include <QString>

// Installs from the description file with the progress window shown; returns the exit status (0
// installed, 1 failed or stopped by a signal). A failure is written to standard error and, when
// message boxes are wanted, shown in a box that the user dismisses before the program ends. The
// finished window stays a moment when it is on a screen. Needs a QApplication, and the signal
// policy StopAtNextStep; the caller holds the StateLock. The uninstaller is this program's own
// file (see InstallFromDescription).
int RunInstallSession(const QString& descriptionPath, const QString& uninstallerSource,
                      bool messageBoxes, bool onScreen = true);

// The same installation with no window and no box, as a silent setup asks for: a failure goes to
// standard error only. Needs a QCoreApplication at least, and the same signal policy and lock.
int RunInstallWithoutWindow(const QString& descriptionPath, const QString& uninstallerSource);
