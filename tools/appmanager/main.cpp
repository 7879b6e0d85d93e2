#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "CommandLine.h"
#include "InstallSession.h"
#include "Registration.h"
#include "SetupError.h"
#include "platform/RegistryStore.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

// Register and unregister open no window.
int RunRegistration(int argc, char** argv, const CommandLine& request) {
  QCoreApplication app(argc, argv);
  RegistryStore store(RegistryStore::DefaultPath());
  try {
    if (request.action == CommandLine::Action::Register) {
      const QString program =
          request.argument.isEmpty() ? QCoreApplication::applicationFilePath() : request.argument;
      const QString path = RegisterAppManager(store, program);
      Print(stdout, QStringLiteral("Registered %1 in %2\n").arg(path, store.Path()));
    } else if (UnregisterAppManager(store)) {
      Print(stdout,
            QStringLiteral("Unregistered the application manager in %1\n").arg(store.Path()));
    } else {
      Print(stdout,
            QStringLiteral("No application manager was registered in %1\n").arg(store.Path()));
    }
    return 0;
  } catch (const ESetupError& error) {
    Print(stderr, QStringLiteral("appmanager: %1\n").arg(error.Message()));
    return 1;
  }
}

// Without any display the window cannot be shown and a box could never be answered: the
// installation then runs on Qt's offscreen platform and reports on standard error only.
bool HasNoDisplay() {
  return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int RunInstall(int argc, char** argv, const QString& descriptionPath) {
  bool messageBoxes = qEnvironmentVariable("APPMANAGER_NO_MESSAGE_BOX") != QStringLiteral("1");
  if (HasNoDisplay()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    messageBoxes = false;
  }
  QApplication app(argc, argv);
  return RunInstallSession(descriptionPath, messageBoxes);
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine request = ParseCommandLine(arguments);
  switch (request.action) {
    case CommandLine::Action::Help:
      Print(stdout, UsageText());
      return 0;
    case CommandLine::Action::Invalid:
      Print(stderr, QStringLiteral("appmanager: %1\n%2").arg(request.argument, UsageText()));
      return 2;
    case CommandLine::Action::Register:
    case CommandLine::Action::Unregister:
      return RunRegistration(argc, argv, request);
    case CommandLine::Action::Install:
      return RunInstall(argc, argv, request.argument);
  }
  return 2;
}
