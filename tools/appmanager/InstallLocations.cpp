/*
 * Derives the paths of an installation from a few base folders and decides whether a recorded path
 * may be acted on. ForCurrentUser reads the environment and hands over to UnderHome, which fills
 * the fields; the other methods compute their paths from those fields. IsInstallPlace combines the
 * target lists with BaseFolders and the link check of HasLinkOnTheWay.
 */
#include "InstallLocations.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "FolderWalk.h"

namespace {

QString BaseDirectory(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() || QDir::isRelativePath(value) ? fallback : value;
}

}  // namespace

InstallLocations InstallLocations::ForCurrentUser() {
  const QString home = QDir::homePath();
  return UnderHome(home, BaseDirectory("XDG_DATA_HOME", home + QStringLiteral("/.local/share")),
                   BaseDirectory("XDG_STATE_HOME", home + QStringLiteral("/.local/state")));
}

InstallLocations InstallLocations::UnderHome(const QString& home, const QString& dataHome,
                                             const QString& stateHome) {
  // An empty state home gets its default here; the data home is used as given.
  const QString state = stateHome.isEmpty() ? home + QStringLiteral("/.local/state") : stateHome;
  return {home + QStringLiteral("/.local/bin/vornik"), dataHome + QStringLiteral("/applications"),
          dataHome + QStringLiteral("/icons/hicolor"), state + QStringLiteral("/vornik-setup"),
          home + QStringLiteral("/.local/lib/vornik-setup/appmanager")};
}

QString InstallLocations::DesktopEntryFile() const {
  return QStringLiteral("%1/%2.desktop").arg(applicationsDir, QLatin1String(kApplicationId));
}

QString InstallLocations::IconFile(int size) const {
  // Size 48 gives "48x48/apps/org.vornik.Vornik.png" below the icon folder; one arg(size) fills
  // both places of %2.
  return QStringLiteral("%1/%2x%2/apps/%3.png")
      .arg(hicolorIconsDir)
      .arg(size)
      .arg(QLatin1String(kApplicationId));
}

QString InstallLocations::ManifestFile() const {
  return stateDir + QStringLiteral("/installed");
}

QString InstallLocations::JournalFile() const {
  return stateDir + QStringLiteral("/journal");
}

QStringList InstallLocations::AllTargets() const {
  // IsInstallPlace accepts what is listed here or in FormerTargets, so a new kind of installed
  // file must be added or its records will be refused.
  QStringList targets{programFile, uninstallerFile, DesktopEntryFile()};
  for (const int size : kIconSizes) targets << IconFile(size);
  targets << ManifestFile() << JournalFile();
  return targets;
}

QString InstallLocations::FormerDesktopEntryFile() const {
  return applicationsDir + QStringLiteral("/vornik.desktop");
}

QString InstallLocations::FormerIconFile(int size) const {
  return QStringLiteral("%1/%2x%2/apps/vornik.png").arg(hicolorIconsDir).arg(size);
}

QStringList InstallLocations::FormerTargets() const {
  QStringList targets{FormerDesktopEntryFile()};
  for (const int size : kIconSizes) targets << FormerIconFile(size);
  return targets;
}

bool InstallLocations::IsInstallPlace(const QString& path) const {
  // The path is judged as the kernel will resolve it when it is acted on: it must name an install
  // place word for word, and no folder below the base folder may be a symbolic link.
  if (!IsPlainAbsolutePath(path)) return false;
  // Just the target is cleaned, so a doubled slash from the environment does no harm, while the
  // path itself must already be in its clean form.
  const auto same = [&](const QString& target) { return QDir::cleanPath(target) == path; };
  const QStringList current = AllTargets();
  const QStringList former = FormerTargets();
  if (!std::any_of(current.begin(), current.end(), same) &&
      !std::any_of(former.begin(), former.end(), same)) {
    return false;
  }
  QString base;
  for (const QString& folder : BaseFolders()) {
    const QString cleaned = QDir::cleanPath(folder);
    // The longest matching base wins when one lies inside another, so the walk starts as near to
    // the file as possible and links in the user's own base folders stay allowed.
    if (path.startsWith(cleaned + u'/') && cleaned.size() > base.size()) base = cleaned;
  }
  // The folders leading to the file are checked, not the file itself.
  return !base.isEmpty() && !HasLinkOnTheWay(base, QFileInfo(path).path());
}

QStringList InstallLocations::BaseFolders() const {
  const auto parent = [](const QString& folder) { return folder.left(folder.lastIndexOf(u'/')); };
  // For the home /home/u these are .local/bin, the data home twice, the state home and .local/lib;
  // the repetition does not affect the choice of the longest.
  return {parent(programFile), parent(applicationsDir), parent(parent(hicolorIconsDir)),
          parent(stateDir), parent(parent(uninstallerFile))};
}

QStringList InstallLocations::LockedFolders() const {
  // The parent of the applications folder is the data home, which also covers the icons.
  return {stateDir, QFileInfo(programFile).absolutePath(),
          QFileInfo(applicationsDir).absolutePath()};
}
