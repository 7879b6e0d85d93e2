#pragma once
// Refreshing the menu's and the icon theme's caches after an installation.

#include <QStringList>

#include "InstallLocations.h"

// Brings the menu's and the icon theme's caches up to date after files were added or removed:
// a cache that exists in the applications or hicolor folder is rebuilt with its desktop tool
// (update-desktop-database, gtk-update-icon-cache) when that is installed; none is created. The
// tools get their arguments as a vector, never through a shell. Returns one warning per tool that
// failed; the installation stands either way.
QStringList RefreshDesktopCaches(const InstallLocations& where);
