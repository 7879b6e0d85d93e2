#pragma once
// Which licence file a language's licence page shows, for the wizard and the silent setup alike.

#include <QString>
#include <QtGlobal>
#include <cstdint>

class TScrambeledMemIniFile;

// Licence texts come as RTF written by desktop word processors or as plain text, of tens of KB;
// a larger file is refused before it is read.
inline constexpr qint64 kMaxLicenceBytes = 1024 * 1024;

// Shown when a language has no licence file of its own; its copy becomes that language's file.
inline const QString kNeutralLicenceName = QStringLiteral("EULA_Neutral.txt");

// The language's licence file in the program folder: "2.EULA" + "_" + the language's name +
// ".txt"; the neutral file when "2.EULA" could lead out of the folder.
QString LicenceFileName(const QString& programFolder, const TScrambeledMemIniFile& setupData,
                        std::int32_t languageId);

// The file whose text is shown: the language's file, or the neutral one while the language's
// file is missing.
QString LicenceTextSource(const QString& programFolder, const TScrambeledMemIniFile& setupData,
                          std::int32_t languageId);
