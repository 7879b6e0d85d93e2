#pragma once
// Removing what the last installation put in place, leaving changed files.

#include <QStringList>

#include "InstallLocations.h"

struct UninstallResult {
  QStringList removed;
  QStringList changed;  // changed since the installation (or not ours to remove): left in place
  QStringList missing;  // already gone
};

// Removes the files the manifest lists that are as they were installed, and the manifest, all or
// nothing (journaled like the installation; a signal lets the removal finish first). Throws
// ESetupError when nothing is installed (no manifest) or the manifest cannot be read.
UninstallResult UninstallForUser(const InstallLocations& where);
