#pragma once

#include <QString>

// Installs from the description file with the progress window shown; returns the exit status (0
// installed, 1 failed). A failure is written to standard error and, when message boxes are
// wanted, shown in a box that the user dismisses before the program ends. Needs a QApplication.
int RunInstallSession(const QString& descriptionPath, bool messageBoxes);
