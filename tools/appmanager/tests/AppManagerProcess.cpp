/*
 * Starts the built program as a child process in an environment pointed at the test's home, waits
 * for it, and collects its exit status and both outputs.
 */
#include "AppManagerProcess.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "TestHome.h"

AppManagerRun RunAppManager(const TestHome& home, const QStringList& arguments,
                            const std::map<QString, QString>& environment, int timeoutMs,
                            const QStringList& launcher) {
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.insert(QStringLiteral("HOME"), home.Home());
  variables.remove(QStringLiteral("XDG_DATA_HOME"));
  variables.remove(QStringLiteral("XDG_STATE_HOME"));
  variables.insert(QStringLiteral("SETUP_REGISTRY"), home.Home() + QStringLiteral("/registry"));
  variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  variables.insert(QStringLiteral("APPMANAGER_NO_MESSAGE_BOX"), QStringLiteral("1"));
  // The caller's values go in last, so they override the defaults above and can bring back a
  // removed XDG folder.
  for (const auto& [name, value] : environment) variables.insert(name, value);
  QProcess process;
  process.setProcessEnvironment(variables);
  if (launcher.isEmpty()) {
    process.start(QStringLiteral(APPMANAGER_PROGRAM), arguments);
  } else {
    // With the launcher {"a", "b"} and the argument "--x" this runs: a b program --x.
    process.start(launcher.first(),
                  launcher.sliced(1) + QStringList{QStringLiteral(APPMANAGER_PROGRAM)} + arguments);
  }
  AppManagerRun run;
  if (!process.waitForFinished(timeoutMs)) {
    ADD_FAILURE() << "appmanager did not end within " << timeoutMs << " ms";
    process.kill();
    // Waits for the killed process to be gone before its QProcess is destroyed.
    process.waitForFinished();
    return run;
  }
  // An exit code means something after a normal exit alone.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}
