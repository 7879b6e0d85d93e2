/*
 * Writes a plain-text report on setup data: names, default language, page switches, languages,
 * other sections and missing texts. WriteCheckReport fills a language manager from the settings
 * and hands both to the two helpers as const. The languages must be loaded first, because the
 * default-language check, the sorting of sections and the list of missing texts go by the
 * manager's list. The result depends on the default language alone; missing texts don't change it.
 */
#include "CheckReport.h"

#include <QSet>

#include "core/Languages.h"
#include "core/SetupError.h"

namespace {

std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}

QString Joined(const QStringList& items) {
  return items.isEmpty() ? QStringLiteral("(none)") : items.join(QStringLiteral(", "));
}

QStringView View(std::u16string_view text) {
  // Nothing is copied, so the characters must outlive the view; ReportMissingTexts turns it into a
  // QString at once.
  return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

// Reports the default language as start-up chooses it; false when start-up would fail there.
bool ReportDefaultLanguage(const TScrambeledMemIniFile& setupData, const TLanguageManager& manager,
                           std::ostream& out) {
  const QString defaultName = setupData.ReadString(u"General", u"Def_Lang", "Neutral");
  out << "Default language: " << Quoted(defaultName);
  // The quoted name is already written, so a setup error here finishes the same line and the
  // report carries on.
  try {
    const std::int32_t id = LanguageNameToId(defaultName);
    const bool present = manager.Languages().FindLanguage(id) != nullptr;
    out << " = " << LanguageIdToName(id) << " (" << id << "), "
        << (present ? "among the languages"
                    : "NOT among the languages: the setup stops with "
                      "\"Language not in the list!\"")
        << '\n';
    return present;
  } catch (const ESetupError& error) {
    out << ", not usable: " << error.Message() << '\n';
    return false;
  }
}

void ReportMissingTexts(const TScrambeledMemIniFile& setupData, const TLanguageManager& manager,
                        std::ostream& out) {
  out << "Missing texts (and what shows instead):\n";
  for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
    const std::int32_t id = manager.Languages().Items(i).LanguageId;
    const QString section = LanguageIdToName(id);
    QStringList missing;
    for (const auto& key : TextKeys) {
      // Values are trimmed of control characters, so no present key reads as this.
      const QString sentinel = QStringLiteral("\x01missing");
      if (setupData.ReadString(section, key.Key(), sentinel) == sentinel) {
        missing.push_back(key.Key() + " -> " +
                          Quoted(View(key.fallback).toString()));
      }
    }
    // With no gaps the line ends in "none"; otherwise it stops after the colon and the gaps
    // follow, one per line.
    out << "  " << section << ": " << (missing.isEmpty() ? QStringLiteral("none") : QString())
        << '\n';
    for (const auto& line : missing) out << "    " << line << '\n';
  }
}

}  // namespace

// The application and company names are set on this function's own copy of the settings.
bool WriteCheckReport(TScrambeledMemIniFile setupData, std::ostream& out) {
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
  setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
  out << "Application name: " << Quoted(setupData.AppName()) << '\n';
  out << "Company name: " << Quoted(setupData.CompanyName()) << '\n';

  TLanguageManager manager;
  manager.LoadLanguages(setupData);
  const bool usable = ReportDefaultLanguage(setupData, manager, out);

  // Paired by index with kWizardPages: the order must match, and a fourth page would need a fourth
  // name, as the loop runs to the size of kWizardPages.
  const char* pageNames[] = {"welcome", "licence", "finish"};
  out << "Pages:";
  for (std::size_t i = 0; i < kWizardPages.size(); ++i) {
    // An absent switch reads as 0 and shows as off.
    out << ' ' << pageNames[i]
        << (setupData.ReadInteger(u"General", PageSwitchKey(kWizardPages[i]), 0) != 0 ? " on"
                                                                                      : " off")
        << (i + 1 < kWizardPages.size() ? "," : "\n");
  }

  QStringList languageNames;
  QSet<QString> languageSections;
  for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
    languageNames.push_back(manager.Languages().Items(i).DisplayName());
    // Folded here and in the lookup below, so a section "GERMAN" still matches a language shown as
    // "German".
    languageSections.insert(languageNames.back().toCaseFolded());
  }
  out << "Languages: " << Joined(languageNames) << '\n';

  QStringList sections;
  setupData.ReadSections(sections);
  QStringList others;
  for (const auto& section : sections) {
    if (!languageSections.contains(section.toCaseFolded())) others.push_back(section);
  }
  out << "Sections that are not languages: " << Joined(others) << '\n';

  ReportMissingTexts(setupData, manager, out);
  return usable;
}
