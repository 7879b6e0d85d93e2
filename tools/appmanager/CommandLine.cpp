#include "CommandLine.h"

namespace {

CommandLine Invalid(const QString& message) {
  return {CommandLine::Action::Invalid, message};
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty())
    return Invalid(QStringLiteral("a description file or an option is needed"));
  const QString& first = arguments.first();
  const QStringList rest = arguments.mid(1);
  if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
    if (!rest.isEmpty()) return Invalid(QStringLiteral("--help takes no arguments"));
    return {CommandLine::Action::Help, {}};
  }
  if (first == QStringLiteral("--version")) {
    if (!rest.isEmpty()) return Invalid(QStringLiteral("--version takes no arguments"));
    return {CommandLine::Action::Version, {}};
  }
  if (first == QStringLiteral("--uninstall")) {
    if (rest == QStringList{QStringLiteral("--confirm")}) {
      return {CommandLine::Action::Uninstall, {}, true};
    }
    if (!rest.isEmpty()) return Invalid(QStringLiteral("--uninstall takes only --confirm"));
    return {CommandLine::Action::Uninstall, {}};
  }
  if (first == QStringLiteral("--register")) {
    if (rest.size() > 1) return Invalid(QStringLiteral("--register takes at most one program"));
    return {CommandLine::Action::Register, rest.value(0)};
  }
  if (first == QStringLiteral("--unregister")) {
    if (!rest.isEmpty()) return Invalid(QStringLiteral("--unregister takes no arguments"));
    return {CommandLine::Action::Unregister, {}};
  }
  // "--" lets a description file's name start with a dash.
  if (first == QStringLiteral("--")) {
    if (rest.size() != 1) return Invalid(QStringLiteral("one description file is needed after --"));
    return {CommandLine::Action::Install, rest.first()};
  }
  if (first.startsWith(u'-')) return Invalid(QStringLiteral("unknown option %1").arg(first));
  if (!rest.isEmpty())
    return Invalid(QStringLiteral("only one description file is installed at a time"));
  return {CommandLine::Action::Install, first};
}

QString UsageText() {
  return QStringLiteral(
      "Usage: appmanager DESCRIPTION.INI\n"
      "       appmanager --uninstall\n"
      "       appmanager --uninstall --confirm\n"
      "       appmanager --register [PROGRAM]\n"
      "       appmanager --unregister\n"
      "       appmanager --version\n"
      "\n"
      "Installs the package a description file names for the current user, showing its progress\n"
      "in a small window; or removes what it installed, leaving any file changed since; or\n"
      "records PROGRAM (by default this program) as the application manager the setup wizard\n"
      "starts, or removes that record. With --confirm the removal is asked for in a window\n"
      "first and its outcome shown there (the menu entry's Uninstall action); the installation\n"
      "keeps a copy of this program in ~/.local/lib/vornik-setup/ for it.\n"
      "\n"
      "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong usage.\n"
      "A run stopped by SIGTERM, SIGINT or SIGHUP leaves the whole former installation or the\n"
      "whole new one, and exits with 1; a run that was killed is finished or undone by the next.\n"
      "Environment: SETUP_REGISTRY names the registry file (default\n"
      "$XDG_CONFIG_HOME/vornik-setup/registry); APPMANAGER_NO_MESSAGE_BOX=1 reports a failure\n"
      "on standard error only, without a box to dismiss; APPMANAGER_NO_WINDOW=1 installs\n"
      "without any window (and without a display), as a silent setup asks.\n");
}

QString VersionText() {
  return QStringLiteral("appmanager %1\n").arg(QStringLiteral(VORNIK_VERSION));
}
