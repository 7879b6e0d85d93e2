#include "InstallLocations.h"

#include <QDir>

InstallLocations InstallLocations::ForCurrentUser() {
  const QString home = QDir::homePath();
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
    dataHome = home + QStringLiteral("/.local/share");
  }
  return UnderHome(home, dataHome);
}

InstallLocations InstallLocations::UnderHome(const QString& home, const QString& dataHome) {
  return {home + QStringLiteral("/.local/bin/vornik"), dataHome + QStringLiteral("/applications"),
          dataHome + QStringLiteral("/icons/hicolor")};
}

QString InstallLocations::DesktopEntryFile() const {
  return applicationsDir + QStringLiteral("/vornik.desktop");
}

QString InstallLocations::IconFile(int size) const {
  return QStringLiteral("%1/%2x%2/apps/vornik.png").arg(hicolorIconsDir).arg(size);
}
