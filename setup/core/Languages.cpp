#include "core/Languages.h"

#include <QSet>
#include <QStringList>

#include "core/IntegerText.h"
#include "core/SetupError.h"

const std::array<LanguageRow, 41> LanguageTable = {{
    {u"English", 9},    {u"Spanish", 10},      {u"German", 7},     {u"French", 12},
    {u"Afrikaans", 54}, {u"Albanian", 28},     {u"Arabic", 1},     {u"Basque", 45},
    {u"Bulgarian", 2},  {u"Byelorussian", 35}, {u"Japanese", 17},  {u"Catalan", 3},
    {u"Chinese", 4},    {u"Croatian", 26},     {u"Czech", 5},      {u"Danish", 6},
    {u"Dutch", 19},     {u"Estonian", 37},     {u"Finnish", 11},   {u"Greek", 8},
    {u"Hebrew", 13},    {u"Hungarian", 14},    {u"Icelandic", 15}, {u"Indonesian", 33},
    {u"Italian", 16},   {u"Korean", 18},       {u"Latvian", 38},   {u"Lithuanian", 39},
    {u"Neutral", 0},    {u"Norwegian", 20},    {u"Polish", 21},    {u"Portuguese", 22},
    {u"Romanian", 24},  {u"Russian", 25},      {u"Slovak", 27},    {u"Slovenian", 36},
    {u"Sorbian", 46},   {u"Swedish", 29},      {u"Thai", 30},      {u"Turkish", 31},
    {u"Ukranian", 34},
}};

const std::array<TextKey, 19> TextKeys = {{
    {Part_MainWindow, u"NoActiveSync", u"No Active Sync found on the system. Setup will terminate!"},
    {Part_MainWindow, u"ConfirmQuit", u"Are you sure you want to exit setup?"},
    {Page_Welcome, u"String1", u""},
    {Page_Welcome, u"String2", u""},
    {Page_Welcome, u"String3", u""},
    {Page_Welcome, u"String4", u""},
    {Page_License, u"License1", u""},
    {Page_License, u"Accept", u""},
    {Page_License, u"DoNotAccept", u""},
    {Page_License, u"EULA", u""},
    {Page_Finish, u"String1", u""},
    {Page_Finish, u"String2", u""},
    {Part_Buttons, u"BackBtn", u"Back"},
    {Part_Buttons, u"NextBtn", u"Next"},
    {Part_Buttons, u"FinishBtn", u"Finish"},
    {Part_Buttons, u"CancelBtn", u"Cancel"},
    {Page_Welcome, u"TopString", u""},
    {Page_License, u"TopString", u""},
    {Page_Finish, u"TopString", u""},
}};

namespace {

// Copies nothing; callers use toString() where the text must stand on its own.
QStringView View(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// An id outside the table survives a round trip: 99 becomes "99", which LanguageNameToId parses
// back to 99.
QString LanguageIdToName(std::int32_t id) {
  for (const auto& row : LanguageTable) {
    if (row.id == id) return View(row.name).toString();
  }
  return QString::number(id);
}

std::int32_t LanguageNameToId(QStringView text) {
  for (const auto& row : LanguageTable) {
    if (View(row.name).compare(text, Qt::CaseInsensitive) == 0) return row.id;
  }
  // Names are tried first, so "german" gives 7. A number is not checked against the table: "$0C"
  // gives 12, and "99" gives 99.
  if (const auto number = ParseIntegerText(text)) return *number;
  throw ESetupError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

const TLanguageItem* TLanguages::FindLanguage(std::int32_t id) const {
  for (const auto& item : items_) {
    if (item.LanguageId == id) return &item;
  }
  return nullptr;
}

// The data is kept by pointer, not copied, so it must outlive the use of SetupData(). The current
// language is left as it was, even if the new list lacks it.
void TLanguageManager::LoadLanguages(const TScrambeledMemIniFile& setupData) {
  setupData_ = &setupData;
  languages_.Clear();
  QStringList sections;
  setupData.ReadSections(sections);
  QSet<QString> present;
  // Folding both sides makes the match ignore letter case, and the set merges repeated sections,
  // so a table row adds at most one item.
  for (const auto& section : sections) present.insert(section.toCaseFolded());
  for (const auto& row : LanguageTable) {
    if (present.contains(View(row.name).toString().toCaseFolded())) {
      languages_.Add().LanguageId = row.id;
    }
  }
}

void TLanguageManager::SetCurrentLanguage(std::int32_t id) {
  if (languages_.FindLanguage(id) == nullptr) {
    throw ESetupError(QStringLiteral("Language not in the list!"));
  }
  currentLanguage_ = id;
}

QString TextKey::Key() const {
  return TextKeyOf(part, View(name));
}

QString TextFallback(QStringView key) {
  for (const auto& entry : TextKeys) {
    if (entry.Key() == key) return View(entry.fallback).toString();
  }
  return {};
}

QString LanguageText(const TScrambeledMemIniFile& setupData, std::int32_t languageId,
                     QStringView key) {
  // The fallback goes in as the default value, so its macros are expanded too.
  return setupData.ReadString(LanguageIdToName(languageId), key, TextFallback(key));
}
