/*
 * Turns the command line into one request, carries it out and returns the exit status, 2 standing
 * for a command line that was not understood. Installing and uninstalling first take the lock and
 * mend what an earlier run left, and Run holds that lock until the request has ended; registering
 * works without it. Each request creates its own Qt application object, since the need for a
 * window, and so the platform, depends on the request. Failures travel as ESetupError and are
 * reported on stderr, either where the request is handled or, at the latest, in main.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <functional>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "CommandLine.h"
#include "DesktopCaches.h"
#include "EndingSignals.h"
#include "InstallSession.h"
#include "MenuPlace.h"
#include "Recovery.h"
#include "Registration.h"
#include "RegularFile.h"
#include "Uninstaller.h"
#include "core/RegistryStore.h"
#include "core/SetupError.h"

namespace {

// fputs takes the text as it is, so a percent sign in a path is not read as a format.
void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

void PrintError(const QString& message) {
  Print(stderr, QStringLiteral("appmanager: %1\n").arg(message));
}

// Register and unregister open no window.
int RunRegistration(int argc, char** argv, const CommandLine& request) {
  // applicationFilePath below needs an application object to exist, and this kind needs no
  // display.
  QCoreApplication app(argc, argv);
  RegistryStore store(RegistryStore::DefaultPath());
  try {
    if (request.action == CommandLine::Action::Register) {
      // Without an argument the running program registers itself.
      const QString program =
          request.argument.isEmpty() ? QCoreApplication::applicationFilePath() : request.argument;
      const QString path = RegisterAppManager(store, program);
      Print(stdout, QStringLiteral("Registered %1 in %2\n").arg(path, store.Path()));
    } else if (UnregisterAppManager(store)) {
      Print(stdout,
            QStringLiteral("Unregistered the application manager in %1\n").arg(store.Path()));
    } else {
      // Finding no record is not a failure: the status is 0, as after a removal.
      Print(stdout,
            QStringLiteral("No application manager was registered in %1\n").arg(store.Path()));
    }
    return 0;
  } catch (const ESetupError& error) {
    PrintError(error.Message());
    return 1;
  }
}

// Before anything else: no second run at the same time, and whatever a killed run left is
// finished or undone. Returns nullptr (after saying why) when that fails.
std::unique_ptr<StateLock> TakeOverInstallation(const InstallLocations& where) {
  try {
    // The lock comes before the recovery, which deletes temporary files that could otherwise
    // belong to a run still at work. If the recovery throws, the lock is destroyed on the way out.
    auto lock = std::make_unique<StateLock>(where);
    // Lives until the function returns, so the policy covers the whole recovery and a signal does
    // not cut the mending short.
    const SignalPolicyScope finishFirst(SignalPolicy::FinishFirst);
    const QString note = RecoverInterruptedWork(where);
    if (!note.isEmpty()) PrintError(note);
    return lock;
  } catch (const ESetupError& error) {
    PrintError(error.Message());
    return nullptr;
  }
}

// A display that is named but not there must not end the program: the platforms are tried in
// turn, the offscreen one last.
void ChoosePlatform() {
  // A platform the user has set is kept. This has to run before QApplication is constructed, which
  // reads the variable.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  QByteArray platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms += "wayland;";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms += "xcb;";
  // With both displays named the value is "wayland;xcb;offscreen"; with neither it is "offscreen"
  // alone.
  qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
}

// The uninstallation itself, told on stderr and stdout; `tell` shows the same in a box when the
// removal was asked for in a window.
int Uninstall(const InstallLocations& where,
              const std::function<void(const QString& text, bool failed)>& tell) {
  try {
    const UninstallResult result = UninstallForUser(where);
    // The files are gone by now, so a cache that cannot be refreshed is a warning and leaves the
    // exit status as it is.
    for (const QString& warning : RefreshDesktopCaches(where)) PrintError(warning);
    QDir().rmdir(where.stateDir);  // only when empty
    QDir().rmdir(QFileInfo(where.uninstallerFile).absolutePath());
    // The removal is complete even when a signal came in. This path returns without calling tell,
    // so no box holds up a program that was asked to end.
    if (EndingSignal() != 0) {
      PrintError(QStringLiteral("Stopped by signal %1 after the uninstallation was finished.")
                     .arg(EndingSignal()));
      return 1;
    }
    Print(stdout, QStringLiteral("Removed %1 file(s).\n").arg(result.removed.size()));
    // Files left in place make the status 1 although the rest is gone: with five removed and one
    // changed, stdout reports the five, stderr names the one, and a script sees a failure.
    if (!result.changed.isEmpty()) {
      const QString changed = QStringLiteral("These files changed since the installation and were "
                                             "left in place:\n  %1")
                                  .arg(result.changed.join(QStringLiteral("\n  ")));
      PrintError(changed);
      tell(changed, true);
      return 1;
    }
    tell(QStringLiteral("Removed %1 file(s).").arg(result.removed.size()), false);
    return 0;
  } catch (const ESetupError& error) {
    PrintError(error.Message());
    tell(error.Message(), true);
    return 1;
  }
}

int RunUninstall(int argc, char** argv, const InstallLocations& where, bool confirm) {
  if (!confirm) {
    QCoreApplication app(argc, argv);
    // Uninstall already prints the outcome, so there is nothing left to tell without a window.
    return Uninstall(where, [](const QString&, bool) {});
  }
  ChoosePlatform();
  QApplication app(argc, argv);
  // The platform really in use is known once the application exists. Offscreen, nobody could
  // answer the question, so the removal is refused instead of being done unasked.
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    PrintError(QStringLiteral("There is no display to ask on; 'appmanager --uninstall' removes "
                              "the installation without asking."));
    return 1;
  }
  // Read before the removal, which takes the menu entry away; the name is needed for the question
  // and again for the closing message.
  const RegularFileRead entry = ReadRegularFile(where.DesktopEntryFile(), kMaxStateFileBytes);
  QString name = MenuPlaceOf(entry.bytes).name;
  if (name.isEmpty()) name = QStringLiteral("Vornik");
  const QString title = QStringLiteral("Uninstall %1").arg(name);
  const auto answer = QMessageBox::question(
      nullptr, title,
      QStringLiteral("Remove %1 from your account? Its program, menu entry and icons go; a file "
                     "changed since the installation is kept.")
          .arg(name),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  // Any answer but Yes, closing the box included, leaves everything in place and counts as
  // success. No is the default button, so pressing Enter at once removes nothing.
  if (answer != QMessageBox::Yes) {
    Print(stdout, QStringLiteral("Nothing was removed.\n"));
    return 0;
  }
  // Capturing by reference works because Uninstall calls the function before it returns, while
  // title and name still exist.
  return Uninstall(where, [&](const QString& text, bool failed) {
    if (failed) {
      QMessageBox::warning(nullptr, title, text);
    } else {
      QMessageBox::information(nullptr, title, QStringLiteral("%1 was removed.").arg(name));
    }
  });
}

int RunInstall(int argc, char** argv, const QString& descriptionPath) {
  // A silent setup may run where no display is, and nobody would close a window.
  if (qEnvironmentVariable("APPMANAGER_NO_WINDOW") == QStringLiteral("1")) {
    QCoreApplication app(argc, argv);
    return RunInstallWithoutWindow(descriptionPath, QCoreApplication::applicationFilePath());
  }
  // Exactly "1" turns the boxes off; an unset variable or another value leaves them on.
  bool messageBoxes = qEnvironmentVariable("APPMANAGER_NO_MESSAGE_BOX") != QStringLiteral("1");
  ChoosePlatform();
  QApplication app(argc, argv);
  // Without a screen the window cannot be seen and a box could never be answered.
  const bool onScreen = QGuiApplication::platformName() != QStringLiteral("offscreen");
  // Boxes need both a screen and the user's leave: offscreen the two flags are false and false, on
  // a screen with boxes turned off they are false and true.
  return RunInstallSession(descriptionPath, QCoreApplication::applicationFilePath(),
                           messageBoxes && onScreen, onScreen);
}

int Run(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine request = ParseCommandLine(arguments);
  switch (request.action) {
    case CommandLine::Action::Help:
      Print(stdout, UsageText());
      return 0;
    case CommandLine::Action::Version:
      Print(stdout, VersionText());
      return 0;
    case CommandLine::Action::Invalid:
      Print(stderr,
            QStringLiteral("appmanager: %1\nTry 'appmanager --help'.\n").arg(request.argument));
      return 2;
    case CommandLine::Action::Register:
    case CommandLine::Action::Unregister:
      return RunRegistration(argc, argv, request);
    case CommandLine::Action::Install:
    case CommandLine::Action::Uninstall: {
      const InstallLocations where = InstallLocations::ForCurrentUser();
      // Kept in a local variable so that the lock outlasts the call in the return statement below.
      const auto lock = TakeOverInstallation(where);
      if (!lock) return 1;
      // Set after the recovery, which had to run to its end; from here a signal may stop the work
      // between steps.
      SetSignalPolicy(SignalPolicy::StopAtNextStep);
      return request.action == CommandLine::Action::Install
                 ? RunInstall(argc, argv, request.argument)
                 : RunUninstall(argc, argv, where, request.confirm);
    }
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first, so that signals are caught before a lock is taken or a file changed.
  CatchEndingSignals();
  // Whatever escapes is a failure the user is told about, never an abort.
  try {
    return Run(argc, argv);
  } catch (const ESetupError& error) {
    PrintError(error.Message());
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception too, so its handler has to stand before the general one to be
    // reached.
    PrintError(QStringLiteral("Out of memory."));
  } catch (const std::exception& error) {
    PrintError(QString::fromLocal8Bit(error.what()));
  }
  return 1;
}
