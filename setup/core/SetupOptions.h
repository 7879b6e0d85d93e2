#pragma once
// The setup's own command-line options, read before Qt starts so that the silent setup and the
// answers to --help and --list-languages need no display.

#include <QString>
#include <QStringList>
#include <optional>

// The exit statuses, the same in --help, setup(1) and the README.
enum SetupExitStatus : int {
  kExitInstalled = 0,       // also: the wizard was cancelled or closed
  kExitStartupFailure = 1,  // the start-up message is on standard error
  kExitWrongOptions = 2,
  kExitLicenceNotAccepted = 3,
  kExitAppManagerFailed = 4,
};

struct SetupOptions {
  bool help = false;
  bool version = false;
  bool silent = false;
  bool listLanguages = false;
  bool acceptLicence = false;
  std::optional<QString> language;  // a name of the language table or a primary language id
  std::optional<QString> logFile;
  // Whatever is not ours, in order: Qt's own options for the wizard, an error otherwise.
  QStringList rest;
  QString error;  // set when the options cannot be used; the rest is then meaningless
};

// From the arguments after the program name. "--language L" and "--language=L" alike, and so
// for --log.
SetupOptions ParseSetupOptions(const QStringList& arguments);

QString SetupUsageText();
