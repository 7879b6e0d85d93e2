#include "InstallSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "DesktopCaches.h"
#include "EndingSignals.h"
#include "Installer.h"
#include "MenuPlace.h"
#include "RegularFile.h"
#include "ProgressWindow.h"
#include "core/SetupError.h"

namespace {

void PrintError(const QString& message) {
  std::fprintf(stderr, "appmanager: %s\n", message.toLocal8Bit().constData());
}

MenuPlace InstalledMenuPlace(const InstallLocations& where) {
  const RegularFileRead entry = ReadRegularFile(where.DesktopEntryFile(), kMaxStateFileBytes);
  MenuPlace place = MenuPlaceOf(entry.bytes);
  if (place.name.isEmpty()) place.name = QStringLiteral("Vornik");
  return place;
}

QString WhereToFindIt(const QString& installedName, const MenuPlace& place) {
  if (place.category.isEmpty()) {
    return QStringLiteral("%1 is installed. It is in your applications menu as \u201C%2\u201D.")
        .arg(installedName, place.name);
  }
  return QStringLiteral("%1 is installed. It is in your applications menu under %2, as "
                        "\u201C%3\u201D.")
      .arg(installedName, place.category, place.name);
}

// Runs the installation and refreshes the desktop's caches after it; the failure's message, if any.
std::optional<QString> TryInstall(const std::function<QString()>& install,
                                  const InstallLocations& where, QString& installedName) {
  try {
    installedName = install();
  } catch (const ESetupError& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  }
  for (const QString& warning : RefreshDesktopCaches(where)) PrintError(warning);
  return std::nullopt;
}

// A signal that came during the installation ends the run: it says why, the failure first.
bool EndedBySignal(const std::optional<QString>& failure) {
  const int signal = EndingSignal();
  if (signal == 0) return false;
  PrintError(failure ? *failure
                     : QStringLiteral("Stopped by signal %1 after the installation was finished.")
                           .arg(signal));
  return true;
}

}  // namespace

int RunInstallWithoutWindow(const QString& descriptionPath, const QString& uninstallerSource) {
  const InstallLocations where = InstallLocations::ForCurrentUser();
  QString installedName;
  const std::optional<QString> failure = TryInstall(
      [&] { return InstallFromDescription(descriptionPath, where, {}, uninstallerSource); }, where,
      installedName);
  if (EndedBySignal(failure)) return 1;
  if (failure) {
    PrintError(*failure);
    return 1;
  }
  return 0;
}

// The installation runs on the window's own thread: it takes a moment, and between its steps the
// window is repainted. A second thread would buy nothing but the care it needs.
int RunInstallSession(const QString& descriptionPath, const QString& uninstallerSource,
                      bool messageBoxes, bool onScreen) {
  ProgressWindow window(QFileInfo(descriptionPath).fileName());
  window.show();

  int status = 0;
  QTimer::singleShot(0, &window, [&] {
    QString installedName;
    const InstallLocations where = InstallLocations::ForCurrentUser();
    const std::optional<QString> failure = TryInstall(
        [&] {
          return InstallFromDescription(descriptionPath, where,
                                        [&window](int done, int total, const QString& step) {
                                          window.ShowStep(done, total, step);
                                          QApplication::processEvents();
                                        },
                                        uninstallerSource);
        },
        where, installedName);
    if (EndedBySignal(failure)) {
      status = 1;
      QApplication::exit(status);
      return;
    }
    // From here on nothing of ours is under way: a signal ends the program at once.
    SetSignalPolicy(SignalPolicy::ExitAtOnce);
    if (failure) {
      status = 1;
      window.ShowFinished(QStringLiteral("Installation failed"), *failure);
      PrintError(*failure);
      if (messageBoxes) {
        QMessageBox::critical(&window, QStringLiteral("Application Manager"), *failure);
      }
      QApplication::exit(status);
      return;
    }
    if (!onScreen) {
      QApplication::exit(0);
      return;
    }
    // The last window stays until it is closed: it says where the game went.
    const MenuPlace place = InstalledMenuPlace(where);
    const QString program = where.programFile;
    window.ShowInstalled(QStringLiteral("Installation complete"),
                         WhereToFindIt(installedName, place),
                         QStringLiteral("Start %1").arg(place.name), [program] {
                           if (!QProcess::startDetached(program, {})) {
                             PrintError(QStringLiteral("\"%1\" could not be started.").arg(program));
                           }
                         });
    window.OnClosed = [] { QApplication::exit(0); };
  });
  QApplication::exec();
  return status;
}
