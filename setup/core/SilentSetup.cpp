/*
 * Installs, or lists the languages, without a window, and turns failures into a line on standard
 * error and an exit status. Both entry points begin with OpenSetup, which reads the pointer file,
 * the setup data and the languages and selects the default one. RunSilentSetup then settles the
 * language, the licence and the application manager in that order, returning at the first failure,
 * and starts the manager only when all three have passed. The log is opened before these steps so
 * that it can record them.
 */
#include "core/SilentSetup.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/HandOff.h"
#include "core/Languages.h"
#include "core/LicenceFiles.h"
#include "core/ScreenParts.h"
#include "core/SetupError.h"
#include "core/SetupLog.h"
#include "core/SetupStart.h"
#include "core/WholeFile.h"

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
  // The text is an argument and not the format, so a percent sign in a path prints as itself.
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// One failure: a line on standard error and in the log, and the status to end with.
class Outcome {
 public:
  // Keeps a reference: the log must outlive this object.
  explicit Outcome(SetupLog& log) : log_(log) {}

  int Fail(int status, const QString& text) {
    PrintLine(stderr, QStringLiteral("setup: ") + text);
    // The text goes in last, so a sequence such as "%1" inside it is not taken for a place marker.
    log_.Line(QStringLiteral("failed (exit status %1): %2").arg(status).arg(text));
    return status;
  }

 private:
  SetupLog& log_;
};

// What the start-up steps give before any choice is made.
struct OpenedSetup {
  PointerFile pointer;
  std::unique_ptr<TScrambeledMemIniFile> setupData;
  std::unique_ptr<TLanguageManager> languages;
};

// Raises ESetupError with the message the wizard would show.
OpenedSetup OpenSetup(const QString& programFolder, SetupLog& log) {
  OpenedSetup opened;
  opened.pointer = ReadPointerFile(programFolder);
  // Logged after the step has succeeded, so the last "read" line shows how far the start-up came.
  log.Line(QStringLiteral("read %1").arg(JoinPath(programFolder, QStringLiteral("OV.INI"))));
  opened.setupData = OpenSetupData(programFolder, opened.pointer.resFile);
  log.Line(QStringLiteral("read the setup data %1").arg(opened.setupData->FileName()));
  opened.languages = std::make_unique<TLanguageManager>();
  opened.languages->LoadLanguages(*opened.setupData);
  // The starting choice: RunSilentSetup may replace it with --language, and ListLanguages marks it
  // as "default".
  opened.languages->SetCurrentLanguage(DefaultLanguageOf(*opened.setupData));
  return opened;
}

QString LanguageLabel(std::int32_t id) {
  return QStringLiteral("%1 (%2)").arg(LanguageIdToName(id)).arg(id);
}

}  // namespace

int RunSilentSetup(const SilentSite& site, const SetupOptions& options) {
  // SetupLog can be neither copied nor moved, so the optional builds it in place, in one of two
  // ways.
  std::optional<SetupLog> log;
  try {
    if (options.logFile) {
      log.emplace(*options.logFile);
    } else {
      log.emplace();
    }
  } catch (const ESetupError& error) {
    // There is no log to write to yet, so this failure goes to standard error alone.
    PrintLine(stderr, QStringLiteral("setup: ") + error.Message());
    return kExitStartupFailure;
  }
  Outcome outcome(*log);
  log->Line(QStringLiteral("setup --silent started in %1").arg(site.programFolder));

  OpenedSetup opened;
  try {
    opened = OpenSetup(site.programFolder, *log);
  } catch (const ESetupError& error) {
    return outcome.Fail(kExitStartupFailure, error.Message());
  }
  // This and `setupData` below refer to objects that `opened` owns, so `opened` has to stay in
  // place until the end.
  TLanguageManager& languages = *opened.languages;
  if (options.language) {
    const auto id = FindOfferedLanguage(languages, *options.language);
    if (!id) {
      return outcome.Fail(kExitWrongOptions,
                          QStringLiteral("the language '%1' is not offered; this setup offers: %2")
                              .arg(*options.language, OfferedLanguageNames(languages)));
    }
    languages.SetCurrentLanguage(*id);
  }
  // Read after the option has been applied, so the licence and the messages below follow
  // --language when it is given.
  const std::int32_t language = languages.CurrentLanguage();
  const TScrambeledMemIniFile& setupData = *opened.setupData;
  log->Line(QStringLiteral("language: %1").arg(LanguageLabel(language)));

  // Without a licence page, --accept-licence is not looked at and makes no difference.
  if (ShowsLicencePage(setupData)) {
    // Found before the acceptance is checked, because the refusal has to name the file to read.
    const QString licence = LicenceTextSource(site.programFolder, setupData, language);
    if (!options.acceptLicence) {
      return outcome.Fail(kExitLicenceNotAccepted,
                          QStringLiteral("nothing was installed: read the licence agreement in %1 "
                                         "and accept it with --accept-licence")
                              .arg(licence));
    }
    // Only the attempt counts: the bytes are dropped, and a file that cannot be opened ends the
    // run before the log records an acceptance.
    try {
      // The wizard could not start with a licence it cannot read; neither does this.
      ReadWholeFile(licence, kMaxLicenceBytes);
    } catch (const ESetupError& error) {
      return outcome.Fail(kExitStartupFailure, error.Message());
    }
    log->Line(QStringLiteral("licence accepted: %1").arg(licence));
  }

  const AppManagerProbe probe = ProbeAppManager(site.registryPath);
  if (probe.path.isEmpty()) {
    // The technical reason goes to the log only; standard error gets the user's message and the
    // cure.
    if (!probe.detail.isEmpty()) log->Line(probe.detail);
    // The status is kept so that the cure can follow the failure as a second line on standard
    // error.
    const int status = outcome.Fail(
        kExitStartupFailure,
        LanguageText(setupData, language, TextKeyOf(Part_MainWindow, u"NoActiveSync")));
    PrintLine(stderr, QStringLiteral("setup: ") + AppManagerCure(site.programFolder));
    return status;
  }

  // The manager is told not to show its window or a box: nobody may be there to close them.
  ::setenv("APPMANAGER_NO_WINDOW", "1", 1);
  ::setenv("APPMANAGER_NO_MESSAGE_BOX", "1", 1);
  const QString description = JoinPath(site.programFolder, opened.pointer.iniFileName);
  log->Line(QStringLiteral("starting the application manager %1 with %2").arg(probe.path, description));
  int status = 0;
  QString managerErrors;
  try {
    status = RunAppManagerAndWait(probe.path, site.programFolder, opened.pointer.iniFileName, {},
                                  {}, &managerErrors);
  } catch (const ESetupError& error) {
    return outcome.Fail(kExitAppManagerFailed,
                        QStringLiteral("the application manager %1 could not be started: %2")
                            .arg(probe.path, error.Message()));
  }
  // Empty parts are skipped so that a final newline leaves no blank last entry: "a\nb\n" gives "a"
  // and "b", and last() below is "b".
  const QStringList said = managerErrors.split(u'\n', Qt::SkipEmptyParts);
  for (const QString& line : said) log->Line(QStringLiteral("application manager: ") + line);
  log->Line(QStringLiteral("the application manager ended with exit status %1").arg(status));
  // The manager's own status appears only in the text. Returned as it is, a 3 from the manager
  // would read as a licence that was not accepted; here it becomes 4.
  if (status != 0) {
    // Its last words are most often the reason.
    const QString reason = said.isEmpty() ? QString() : QStringLiteral(": ") + said.last();
    return outcome.Fail(kExitAppManagerFailed,
                        QStringLiteral("the application manager %1 failed with exit status %2%3")
                            .arg(probe.path)
                            .arg(status)
                            .arg(reason));
  }
  log->Line(QStringLiteral("installed"));
  return kExitInstalled;
}

int ListLanguages(const SilentSite& site) {
  // A log without a file drops its lines, which lets OpenSetup serve this function unchanged.
  SetupLog noLog;
  OpenedSetup opened;
  try {
    opened = OpenSetup(site.programFolder, noLog);
  } catch (const ESetupError& error) {
    PrintLine(stderr, QStringLiteral("setup: ") + error.Message());
    return kExitStartupFailure;
  }
  const TLanguages& offered = opened.languages->Languages();
  for (std::size_t i = 0; i < offered.Count(); ++i) {
    const std::int32_t id = offered.Items(i).LanguageId;
    QString line = QStringLiteral("%1 %2").arg(id).arg(offered.Items(i).DisplayName());
    if (id == opened.languages->CurrentLanguage()) line += QStringLiteral(" default");
    PrintLine(stdout, line);
  }
  // Used for its value 0, plain success; nothing has been installed here.
  return kExitInstalled;
}
