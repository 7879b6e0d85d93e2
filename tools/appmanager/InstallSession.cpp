#include "InstallSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "DesktopCaches.h"
#include "EndingSignals.h"
#include "Installer.h"
#include "ProgressWindow.h"
#include "core/SetupError.h"

namespace {

// How long the finished window stays up, so that a person sees the installation ended.
constexpr int kFinishedLingerMs = 600;

void PrintError(const QString& message) {
  std::fprintf(stderr, "appmanager: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

int RunInstallWithoutWindow(const QString& descriptionPath) {
  const InstallLocations where = InstallLocations::ForCurrentUser();
  std::optional<QString> failure;
  try {
    InstallFromDescription(descriptionPath, where);
  } catch (const ESetupError& error) {
    failure = error.Message();
  } catch (const std::exception& error) {
    failure = QString::fromLocal8Bit(error.what());
  }
  if (!failure) {
    for (const QString& warning : RefreshDesktopCaches(where)) PrintError(warning);
  }
  if (const int signal = EndingSignal()) {
    PrintError(failure ? *failure
                       : QStringLiteral("Stopped by signal %1 after the installation was finished.")
                             .arg(signal));
    return 1;
  }
  if (failure) {
    PrintError(*failure);
    return 1;
  }
  return 0;
}

// The installation runs on the window's own thread: it takes a moment, and between its steps the
// window is repainted. A second thread would buy nothing but the care it needs.
int RunInstallSession(const QString& descriptionPath, bool messageBoxes, bool onScreen) {
  ProgressWindow window(QFileInfo(descriptionPath).fileName());
  window.show();

  int status = 0;
  QTimer::singleShot(0, &window, [&] {
    std::optional<QString> failure;
    QString installedName;
    const InstallLocations where = InstallLocations::ForCurrentUser();
    try {
      installedName = InstallFromDescription(descriptionPath, where,
                                             [&window](int done, int total, const QString& step) {
                                               window.ShowStep(done, total, step);
                                               QApplication::processEvents();
                                             });
    } catch (const ESetupError& error) {
      failure = error.Message();
    } catch (const std::exception& error) {
      failure = QString::fromLocal8Bit(error.what());
    }

    if (!failure) {
      for (const QString& warning : RefreshDesktopCaches(where)) PrintError(warning);
    }
    if (const int signal = EndingSignal()) {
      PrintError(failure ? *failure
                         : QStringLiteral("Stopped by signal %1 after the installation was "
                                          "finished.")
                               .arg(signal));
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
    window.ShowFinished(QStringLiteral("Installation complete"),
                        QStringLiteral("%1 is installed.").arg(installedName));
    QTimer::singleShot(onScreen ? kFinishedLingerMs : 0, &window, [] { QApplication::exit(0); });
  });
  QApplication::exec();
  return status;
}
