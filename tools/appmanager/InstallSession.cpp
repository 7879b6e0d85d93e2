#include "InstallSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "Installer.h"
#include "ProgressWindow.h"
#include "SetupError.h"

namespace {

// How long the finished window stays up, so that a person sees the installation ended.
constexpr int kFinishedLingerMs = 600;

void PrintError(const QString& message) {
  std::fprintf(stderr, "appmanager: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

// The installation runs on the window's own thread: it takes a moment, and between its steps the
// window is repainted. A second thread would buy nothing but the care it needs.
int RunInstallSession(const QString& descriptionPath, bool messageBoxes) {
  ProgressWindow window(QFileInfo(descriptionPath).fileName());
  window.show();

  int status = 0;
  QTimer::singleShot(0, &window, [&] {
    std::optional<QString> failure;
    QString installedName;
    try {
      installedName = InstallFromDescription(
          descriptionPath, InstallLocations::ForCurrentUser(),
          [&window](int done, int total, const QString& step) {
            window.ShowStep(done, total, step);
            QApplication::processEvents();
          });
    } catch (const ESetupError& error) {
      failure = error.Message();
    } catch (const std::exception& error) {
      failure = QString::fromLocal8Bit(error.what());
    }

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
    QTimer::singleShot(kFinishedLingerMs, &window, [] { QApplication::exit(0); });
  });
  QApplication::exec();
  return status;
}
