#pragma once
// The application manager's command line: what one start is asked to do, its usage text.

#include <QString>
#include <QStringList>

// What one start of the program is asked to do.
struct CommandLine {
  enum class Action { Help, Version, Register, Unregister, Install, Uninstall, Invalid };
  Action action = Action::Invalid;
  QString argument;  // the program to register (may be empty), the description file, or the error
  bool confirm = false;  // --uninstall --confirm: ask in a window first, and tell the outcome there
};

// The arguments after the program name.
CommandLine ParseCommandLine(const QStringList& arguments);

QString UsageText();
// "appmanager" and the project's version, one line.
QString VersionText();
