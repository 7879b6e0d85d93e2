#include "core/LicenceFiles.h"

#include <QFile>

#include "core/HandOff.h"
#include "core/Languages.h"
#include "core/ScreenParts.h"

namespace {

// A base name that could lead out of the program folder is never used to build a path.
bool IsSafeBaseName(const QString& baseName) {
  return !baseName.contains(u'/') && !baseName.contains(u'\\') && !baseName.contains(u"..");
}

}  // namespace

QString LicenceFileName(const QString& programFolder, const TScrambeledMemIniFile& setupData,
                        std::int32_t languageId) {
  const QString baseName =
      LanguageText(setupData, languageId, TextKeyOf(Page_License, u"EULA"));
  if (!IsSafeBaseName(baseName)) return JoinPath(programFolder, kNeutralLicenceName);
  return JoinPath(programFolder,
                  baseName + u'_' + LanguageIdToName(languageId) + QStringLiteral(".txt"));
}

QString LicenceTextSource(const QString& programFolder, const TScrambeledMemIniFile& setupData,
                          std::int32_t languageId) {
  const QString path = LicenceFileName(programFolder, setupData, languageId);
  const QString neutral = JoinPath(programFolder, kNeutralLicenceName);
  return !QFile::exists(path) && QFile::exists(neutral) ? neutral : path;
}
