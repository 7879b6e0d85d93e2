#pragma once
// Installing the package a description file names, all or nothing.

#include <QString>
#include <functional>

#include "InstallLocations.h"

// Called before each step with the steps done so far, their total and what comes next.
using InstallProgress = std::function<void(int done, int total, const QString& step)>;

// Installs the package that the description file names: the program, its desktop entry (pointing
// at the installed program and icons) and the icons it holds (each "vornik-<size>.png" of
// kIconSizes; at least one), all or nothing, with the manifest of what was installed. Installing
// again replaces the files and removes those of the former installation that the new one no
// longer has (when unchanged since). The move of the files is journaled (CompleteJournal).
// Throws ESetupError with a message for the user; then every target is as it was before, or the
// journal is left for the next run when the move could be neither undone nor tidied up.
// A signal that ends the program stops it at the next step (see EndingSignals.h) until the files
// are being moved; from then on the move is finished first. Returns the component's display name.
// With an uninstaller (this program's own file), a copy of it goes to where.uninstallerFile, is
// listed in the manifest, and the menu entry gains the action "Uninstall" that starts it.
QString InstallFromDescription(const QString& descriptionPath, const InstallLocations& where,
                               const InstallProgress& progress = {},
                               const QString& uninstallerSource = {});
