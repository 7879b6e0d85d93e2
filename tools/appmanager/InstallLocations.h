#pragma once
// Where a per-user installation puts the game's files and keeps its records.

#include <QString>
#include <QStringList>

// The application id the system installation uses too: the per-user files carry the same names.
inline constexpr char kApplicationId[] = "org.vornik.Vornik";

// The icon sizes an installation may hold; a package's "vornik-<size>.png" members.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The journal and the manifest list about ten files, with up to three paths each; even paths of
// PATH_MAX bytes, percent-encoded, stay well under this. A larger state file is refused unread.
inline constexpr qint64 kMaxStateFileBytes = 1024 * 1024;

// Where an installation for one user puts the game's files, and where it keeps its own records.
struct InstallLocations {
  QString programFile;      // ~/.local/bin/vornik
  QString applicationsDir;  // $XDG_DATA_HOME/applications
  QString hicolorIconsDir;  // $XDG_DATA_HOME/icons/hicolor
  QString stateDir;         // $XDG_STATE_HOME/vornik-setup: the manifest and the journal
  // ~/.local/lib/vornik-setup/appmanager: this program, kept so that the menu entry's Uninstall
  // action works after the delivered folder is gone.
  QString uninstallerFile;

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
  // Every file an installation may put in place (the uninstaller too), the manifest included.
  QStringList AllTargets() const;
  // The names an earlier version gave the menu entry and the icons, which an installation may
  // remove.
  QStringList FormerTargets() const;
  QString FormerDesktopEntryFile() const;
  QString FormerIconFile(int size) const;
  // Whether a journal or a manifest may name this file: one of the above, written as an absolute
  // path without "." or ".." components, with no symbolic link among the folders between its base
  // folder (BaseFolders) and the file.
  bool IsInstallPlace(const QString& path) const;
  // The folders the user's configuration names, links and all: the program's folder, the data
  // home and the state home.
  QStringList BaseFolders() const;
  // The folders whose lock keeps two runs that change the same files apart: the state folder,
  // the program's folder and the data home.
  QStringList LockedFolders() const;
};
