#pragma once
// Running the application manager program from tests.

#include <QString>
#include <QStringList>
#include <map>

class TestHome;

struct AppManagerRun {
  int status = -1;  // -1: it crashed or did not end in time (it is then killed)
  QString out;
  QString err;
};

// The real program in the test's home (XDG folders unset unless `environment` sets them), on the
// offscreen platform, with no message boxes; it must end within `timeoutMs`. A `launcher`
// (a program and its first arguments) starts it, given the program and `arguments` after its own.
AppManagerRun RunAppManager(const TestHome& home, const QStringList& arguments,
                            const std::map<QString, QString>& environment = {},
                            int timeoutMs = 60000, const QStringList& launcher = {});
