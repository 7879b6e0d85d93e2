#include "InstallSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>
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

int RunInstallSession(const QString& descriptionPath, bool messageBoxes) {
  ProgressWindow window(QFileInfo(descriptionPath).fileName());
  window.show();

  // Filled on the worker thread, read on this one once the worker has finished.
  std::optional<QString> failure;
  QString installedName;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      installedName = InstallFromDescription(
          descriptionPath, InstallLocations::ForCurrentUser(),
          [&window](int done, int total, const QString& step) {
            QMetaObject::invokeMethod(
                &window, [&window, done, total, step] { window.ShowStep(done, total, step); },
                Qt::QueuedConnection);
          });
    } catch (const ESetupError& error) {
      failure = error.Message();
    } catch (const std::exception& error) {
      failure = QString::fromLocal8Bit(error.what());
    }
  }));

  int status = 0;
  QObject::connect(worker.get(), &QThread::finished, &window, [&] {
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
  worker->start();
  QApplication::exec();
  worker->wait();
  return status;
}
