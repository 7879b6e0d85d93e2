// The setup wizard: run from the folder the application was delivered in.
#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/HandOff.h"
#include "core/Languages.h"
#include "core/RegistryStore.h"
#include "core/SetupError.h"
#include "core/SetupOptions.h"
#include "core/SetupStart.h"
#include "core/SilentSetup.h"
#include "platform/MessageBoxes.h"
#include "project_version.h"
#include "wizard/fmSetup.h"

namespace {

void PrintError(const QString& text) {
  std::fprintf(stderr, "setup: %s\n", text.toLocal8Bit().constData());
}

int WrongOptions(const QString& text) {
  std::fprintf(stderr, "setup: %s\nTry 'setup --help'.\n", text.toLocal8Bit().constData());
  return kExitWrongOptions;
}

// Qt opens a window only with a platform to show it on; without one it would abort.
bool DisplayAvailable(const QStringList& qtOptions) {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qtOptions.contains(QStringLiteral("-platform"));
}

QtMessageHandler g_qtWords = nullptr;

void DropPlatformProbeWords(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (context.category && QByteArray(context.category).startsWith("qt.qpa.")) return;
  if (message.contains(QStringLiteral("Qt platform plugin"))) return;
  if (g_qtWords) {
    g_qtWords(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
  }
}

int WrongArgument(const QString& argument) {
  return WrongOptions(QStringLiteral("%1 '%2'").arg(
      argument.startsWith(u'-') ? "unknown option" : "unexpected argument", argument));
}

QString ProgramFolder() {
  return JoinPath(QCoreApplication::applicationDirPath(), QString());
}

// The language --language names, checked against the setup data before the wizard starts. A
// setup data that cannot be read is left to the wizard, which says why in its own box.
std::optional<int> CheckLanguageOption(const SetupOptions& options, SetupSite& site) {
  if (!options.language) return std::nullopt;
  try {
    const PointerFile pointer = ReadPointerFile(site.programFolder);
    const auto setupData = OpenSetupData(site.programFolder, pointer.resFile);
    TLanguageManager languages;
    languages.LoadLanguages(*setupData);
    site.language = FindOfferedLanguage(languages, *options.language);
    if (!site.language) {
      PrintError(QStringLiteral("the language '%1' is not offered; this setup offers: %2")
                     .arg(*options.language, OfferedLanguageNames(languages)));
      return kExitWrongOptions;
    }
  } catch (const ESetupError&) {
  }
  return std::nullopt;
}

int RunWizard(char** argv, const SetupOptions& options) {
  if (options.logFile || options.acceptLicence) {
    return WrongOptions(QStringLiteral("--log and --accept-licence go with --silent"));
  }
  if (!DisplayAvailable(options.rest)) {
    // Qt would take its own options, but no Qt runs here: whatever is left is wrong.
    if (!options.rest.isEmpty()) return WrongArgument(options.rest.first());
    PrintError(QStringLiteral("no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY are "
                              "unset); 'setup --silent' installs without one"));
    return kExitStartupFailure;
  }
  // Qt sees only what is not ours, and takes its own options out of it.
  std::vector<QByteArray> kept;
  std::vector<char*> qtArgv{argv[0]};
  for (const QString& argument : options.rest) kept.push_back(argument.toLocal8Bit());
  for (QByteArray& argument : kept) qtArgv.push_back(argument.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgv.size()) - 1;
  // A display that is named but does not answer would make Qt abort: the named ones are tried in
  // turn and the offscreen platform last, which then only tells that no display answered.
  const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                              options.rest.contains(QStringLiteral("-platform"));
  if (!platformChosen) {
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms += "xcb;";
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
  }
  // Qt's own words on each platform that did not answer are left out: one line says it all.
  QtMessageHandler qtWords = nullptr;
  if (!platformChosen) g_qtWords = qtWords = qInstallMessageHandler(DropPlatformProbeWords);
  QApplication application(qtArgc, qtArgv.data());
  if (!platformChosen) {
    qInstallMessageHandler(qtWords);
    qunsetenv("QT_QPA_PLATFORM");  // not handed on to the manager
  }
  if (!platformChosen && QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    PrintError(QStringLiteral("no display to show the wizard on (the display that DISPLAY or "
                              "WAYLAND_DISPLAY names does not answer); 'setup --silent' installs "
                              "without one"));
    return kExitStartupFailure;
  }
  if (qtArgc > 1) return WrongArgument(QString::fromLocal8Bit(qtArgv[1]));
  QApplication::setApplicationName(QStringLiteral("Setup Wizard"));
  QtMessageBoxes messageBoxes;
  SetupSite site{ProgramFolder(), RegistryStore::DefaultPath(), &messageBoxes, std::nullopt};
  if (const auto status = CheckLanguageOption(options, site)) return *status;
  TfmSetup fmSetup(site);
  if (fmSetup.StartupFailed()) return kExitStartupFailure;
  fmSetup.PlaceAtScreenCentre();
  fmSetup.show();
  if (fmSetup.FinishPending()) {
    QTimer::singleShot(0, &fmSetup, [&fmSetup] { fmSetup.RunPendingFinish(); });
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const SetupOptions options = ParseSetupOptions(arguments);
  // Help and version are answered before anything else, so neither needs a display.
  if (options.help) {
    std::fputs(SetupUsageText().toLocal8Bit().constData(), stdout);
    return kExitInstalled;
  }
  if (options.version) {
    std::printf("setup %s\n", kProjectVersion);
    return kExitInstalled;
  }
  if (!options.error.isEmpty()) return WrongOptions(options.error);
  if (!options.silent && !options.listLanguages) return RunWizard(argv, options);

  // Without a window no Qt platform is loaded, so neither needs a display.
  if (!options.rest.isEmpty()) return WrongArgument(options.rest.first());
  QCoreApplication application(argc, argv);
  const SilentSite site{ProgramFolder(), RegistryStore::DefaultPath()};
  return options.listLanguages ? ListLanguages(site) : RunSilentSetup(site, options);
}
