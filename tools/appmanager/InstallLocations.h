#pragma once

#include <QString>

// Where an installation for one user puts the game's files.
struct InstallLocations {
  QString programFile;      // ~/.local/bin/vornik
  QString applicationsDir;  // $XDG_DATA_HOME/applications
  QString hicolorIconsDir;  // $XDG_DATA_HOME/icons/hicolor

  // From $HOME and $XDG_DATA_HOME (default ~/.local/share; a relative value is ignored, as the
  // base directory rules say).
  static InstallLocations ForCurrentUser();
  // From a given home folder and data home.
  static InstallLocations UnderHome(const QString& home, const QString& dataHome);

  QString DesktopEntryFile() const;
  QString IconFile(int size) const;
};
