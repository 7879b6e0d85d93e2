#pragma once

#include <QString>
#include <functional>

#include "InstallLocations.h"

// Called before each step with the steps done so far, their total and what comes next.
using InstallProgress = std::function<void(int done, int total, const QString& step)>;

// The icon sizes a package holds, each as member "vornik-<size>.png".
inline constexpr int kIconSizes[] = {16, 32, 48};

// Installs the package that the description file names: the program, its desktop entry (pointing
// at the installed program) and its icons, all or nothing. Installing again replaces the files.
// Throws ESetupError with a message for the user; then every target is as it was before.
// Returns the component's display name.
QString InstallFromDescription(const QString& descriptionPath, const InstallLocations& where,
                               const InstallProgress& progress = {});
