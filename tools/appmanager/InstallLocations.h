#pragma once

#include <QString>
#include <QStringList>

// The application id the system installation uses too: the per-user files carry the same names.
inline constexpr char kApplicationId[] = "org.vornik.Vornik";

// The icon sizes an installation may hold; a package's "vornik-<size>.png" members.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Where an installation for one user puts the game's files, and where it keeps its own records.
struct InstallLocations {
  QString programFile;      // ~/.local/bin/vornik
  QString applicationsDir;  // $XDG_DATA_HOME/applications
  QString hicolorIconsDir;  // $XDG_DATA_HOME/icons/hicolor
  QString stateDir;         // $XDG_STATE_HOME/vornik-setup: the manifest and the journal

  // From $HOME, $XDG_DATA_HOME (default ~/.local/share) and $XDG_STATE_HOME (default
  // ~/.local/state); a relative value is ignored, as the base directory rules say.
  static InstallLocations ForCurrentUser();
  // From a given home folder, data home and state home (empty: ~/.local/state).
  static InstallLocations UnderHome(const QString& home, const QString& dataHome,
                                    const QString& stateHome = {});

  QString DesktopEntryFile() const;
  QString IconFile(int size) const;
  QString ManifestFile() const;  // what the last installation put in place
  QString JournalFile() const;   // a move of files under way
  // Every file an installation may put in place, the manifest included.
  QStringList AllTargets() const;
};
