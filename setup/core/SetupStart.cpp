/*
 * Reads what a setup starts from and answers the questions asked before anything is installed.
 * OV.INI leads to the setup data, which OpenSetupData opens and the language and licence functions
 * then query. Missing files are raised as errors, while a missing or unreadable manager
 * registration comes back as data, so that the caller can add its own message and the cure.
 */
#include "core/SetupStart.h"

#include <QFileInfo>
#include <algorithm>
#include <QStringList>

#include "core/AppManagerKey.h"
#include "core/HandOff.h"
#include "core/IniDocument.h"
#include "core/IntegerText.h"
#include "core/RegistryStore.h"
#include "core/ScreenParts.h"
#include "core/SetupError.h"

namespace {

// A resource file is a file: a folder of that name is as good as none.
bool IsFile(const QString& path) {
  return QFileInfo(path).isFile();
}

}  // namespace

PointerFile ReadPointerFile(const QString& programFolder) {
  const IniDocument pointer =
      IniDocument::LoadPlainFile(JoinPath(programFolder, QStringLiteral("OV.INI")));
  PointerFile files{pointer.ReadString(u"Setup Info", u"Res_file", QString()),
                    pointer.ReadString(u"Setup Info", u"ini_file", QString())};
  // The description file is checked here too, although it is only handed over at the end, so an
  // incomplete delivery fails before the user chooses anything.
  if (files.resFile.isEmpty() || !IsFile(JoinPath(programFolder, files.resFile)) ||
      files.iniFileName.isEmpty() || !IsFile(JoinPath(programFolder, files.iniFileName))) {
    throw ESetupError(kResourceFilesMessage);
  }
  return files;
}

std::unique_ptr<TScrambeledMemIniFile> OpenSetupData(const QString& programFolder,
                                                     const QString& resFile) {
  auto setupData = std::make_unique<TScrambeledMemIniFile>(JoinPath(programFolder, resFile));
  setupData->SetAppName(setupData->ReadString(u"General", u"AppName", QString()));
  setupData->SetCompanyName(setupData->ReadString(u"General", u"CompanyName", QString()));
  return setupData;
}

std::int32_t DefaultLanguageOf(const TScrambeledMemIniFile& setupData) {
  return LanguageNameToId(setupData.ReadString(u"General", u"Def_Lang", QStringLiteral("Neutral")));
}

bool ShowsLicencePage(const TScrambeledMemIniFile& setupData) {
  // A missing switch reads as 0 and hides the page; any other number than 0 shows it.
  return setupData.ReadInteger(u"General", PageSwitchKey(Page_License), 0) != 0;
}

AppManagerProbe ProbeAppManager(const QString& registryPath) {
  AppManagerProbe probe;
  try {
    // A missing key and an empty value both give an empty path with no detail, which is how the
    // caller tells them from an unreadable store.
    probe.path = RegistryStore(registryPath).ReadDefaultValue(kAppManagerKey).value_or(QString());
  } catch (const ESetupError& error) {
    // A store that cannot be read is a key that cannot be opened.
    probe.detail = error.Message();
  }
  return probe;
}

std::optional<std::int32_t> FindOfferedLanguage(const TLanguageManager& languages,
                                                QStringView nameOrId) {
  std::optional<std::int32_t> id;
  // Names come first; digits are tried only when no row matches.
  for (const auto& row : LanguageTable) {
    if (QStringView(row.name.data(), static_cast<qsizetype>(row.name.size()))
            .compare(nameOrId, Qt::CaseInsensitive) == 0) {
      id = row.id;
      break;
    }
  }
  // Only plain decimal digits are an id here: "$9" or "0x9" on a command line is a typing error.
  if (!id && !nameOrId.isEmpty() &&
      std::all_of(nameOrId.begin(), nameOrId.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    id = ParseIntegerText(nameOrId);
  }
  // Being in the language table is not enough: "German" gives nullopt when the setup data does not
  // offer it.
  if (!id || languages.Languages().FindLanguage(*id) == nullptr) return std::nullopt;
  return id;
}

QString AppManagerCure(const QString& programFolder) {
  QString program = JoinPath(programFolder, QStringLiteral("appmanager"));
  if (program.contains(u' ') || program.contains(u'\'')) {
    // Quoted for a shell, so the line can be pasted. A single quote cannot stand inside single
    // quotes, so each one closes the string, adds an escaped quote and opens it again:
    // /opt/it's/appmanager becomes '/opt/it'\''s/appmanager'.
    program = u'\'' + program.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
  }
  return QStringLiteral("To register the application manager delivered with this setup, run: %1 "
                        "--register")
      .arg(program);
}

QString OfferedLanguageNames(const TLanguageManager& languages) {
  QStringList names;
  for (std::size_t i = 0; i < languages.Languages().Count(); ++i) {
    names << languages.Languages().Items(i).DisplayName();
  }
  return names.join(QStringLiteral(", "));
}
