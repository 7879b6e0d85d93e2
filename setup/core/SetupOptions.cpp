/*
 * Turns the argument list into a SetupOptions value and holds the help text. The parser walks the
 * arguments once from left to right, sets a flag or stores a value for the options it knows, and
 * passes others on in their order. An option without its value ends the walk at once. The clash
 * between two modes is checked after the walk, because the flags may come in either order.
 */
#include "core/SetupOptions.h"

namespace {

// "--name VALUE" or "--name=VALUE": true when `argument` is this option, its value taken.
bool TakeValue(const QString& name, const QStringList& arguments, qsizetype& i,
               std::optional<QString>& value, QString& error) {
  // True means that the argument was this option, even if its value is missing, so the caller has
  // to look at `error` as well. On false, `i`, `value` and `error` are unchanged.
  const QString& argument = arguments[i];
  if (argument.startsWith(name + u'=')) {
    // Cuts at the first equals sign only: "--log=a=b" gives "a=b".
    value = argument.mid(name.size() + 1);
  } else if (argument == name) {
    if (i + 1 >= arguments.size()) {
      error = QStringLiteral("option '%1' needs a value").arg(name);
      return true;
    }
    // Advances the caller's index, so its loop does not see the value as an option. The next
    // argument is taken whatever it looks like: "--log --silent" names a log file "--silent" and
    // does not set silent.
    value = arguments[++i];
  } else {
    return false;
  }
  // Catches "--log=" and an empty argument after "--log"; both branches above have set `value` by
  // now.
  if (value->isEmpty()) error = QStringLiteral("option '%1' needs a value").arg(name);
  return true;
}

}  // namespace

SetupOptions ParseSetupOptions(const QStringList& arguments) {
  SetupOptions options;
  // An option given twice overwrites its earlier value, so the last one counts.
  for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    if (argument == u"--help" || argument == u"-h") {
      options.help = true;
    } else if (argument == u"--version") {
      options.version = true;
    } else if (argument == u"--silent") {
      options.silent = true;
    } else if (argument == u"--list-languages") {
      options.listLanguages = true;
    } else if (argument == u"--accept-licence" || argument == u"--accept-license") {
      options.acceptLicence = true;
    } else if (TakeValue(QStringLiteral("--language"), arguments, i, options.language,
                         options.error) ||
               TakeValue(QStringLiteral("--log"), arguments, i, options.logFile, options.error)) {
    } else {
      // Misspelt options land here too; no error is set for them, so the caller has to judge
      // `rest`.
      options.rest << argument;
    }
  }
  if (options.error.isEmpty() && options.silent && options.listLanguages) {
    options.error = QStringLiteral("--silent and --list-languages exclude each other");
  }
  return options;
}

QString SetupUsageText() {
  return QStringLiteral(
      "Usage: setup [--language L]\n"
      "       setup --silent [--accept-licence] [--language L] [--log FILE]\n"
      "       setup --list-languages\n"
      "Shows the setup wizard of the application delivered in this program's folder:\n"
      "welcome and language, licence, finish. Finish hands the package's description\n"
      "file to the registered application manager and waits for it.\n"
      "Qt's own options (-platform, -style, ...) are taken as Qt takes them.\n"
      "\n"
      "  --silent          install without showing a page and without a display: the\n"
      "                    application manager is started with no window either\n"
      "  --language L      the language by its name (German) or primary language id (7);\n"
      "                    without --silent it is the wizard's first language\n"
      "  --list-languages  print the languages offered (id, name, 'default') and exit\n"
      "  --accept-licence  accept the licence agreement; needed with --silent when the\n"
      "                    setup shows a licence page\n"
      "  --accept-license  the same\n"
      "  --log FILE        with --silent: append what happened to FILE, a plain line each\n"
      "  --help            show this text\n"
      "  --version         show the program's name and version\n"
      "\n"
      "Exit status:\n"
      "  0  installed (the wizard: also after a confirmed Cancel or the close box)\n"
      "  1  start-up failure (the reason on standard error; the wizard shows it first,\n"
      "     and ends with it when there is no display)\n"
      "  2  wrong options or arguments, or a language the setup does not offer\n"
      "  3  the licence was not accepted (--silent without --accept-licence)\n"
      "  4  the application manager failed (its status in the log)\n");
}
