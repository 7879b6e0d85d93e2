#pragma once
// The start-up steps that show nothing: the pointer file, the setup data, its languages and the
// application manager probe. The wizard and the silent setup both start through them.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Languages.h"
#include "core/uScramble.h"

inline const QString kResourceFilesMessage = QStringLiteral(
    "Setup Wizard could not find the necessery resource files. The setup process will terminate!");

// What "OV.INI" names, both checked to be files in the program folder.
struct PointerFile {
  QString resFile;      // the setup data
  QString iniFileName;  // the description file for the application manager
};

// Raises the resource-files message when "OV.INI" is missing, a key of it is empty, or a file it
// names is not there.
PointerFile ReadPointerFile(const QString& programFolder);

// The setup data with its application and company names set (each read with the names before it).
std::unique_ptr<TScrambeledMemIniFile> OpenSetupData(const QString& programFolder,
                                                     const QString& resFile);

// "Def_Lang" of "General" (default "Neutral") as a language id; raises the invalid-number error.
std::int32_t DefaultLanguageOf(const TScrambeledMemIniFile& setupData);

// Whether the setup data shows the licence page ("Use2").
bool ShowsLicencePage(const TScrambeledMemIniFile& setupData);

// The registry store's application manager: its program, or empty when none is registered; a store
// that cannot be read counts as none, with its reason in `detail`.
struct AppManagerProbe {
  QString path;
  QString detail;
};
AppManagerProbe ProbeAppManager(const QString& registryPath);

// A language the setup data offers, named as the language table names it (any letter case) or by
// its primary language id in decimal; nullopt when it is not offered.
std::optional<std::int32_t> FindOfferedLanguage(const TLanguageManager& languages,
                                                QStringView nameOrId);
// The cure for a desktop with no application manager registered: the command that registers the
// one delivered beside the setup.
QString AppManagerCure(const QString& programFolder);

// "English, German, French": the offered languages in the order the wizard lists them.
QString OfferedLanguageNames(const TLanguageManager& languages);
