#pragma once
// The language table, the languages a setup data offers, and the key of every text shown.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ScreenParts.h"
#include "core/uScramble.h"

struct LanguageRow {
  std::u16string_view name;
  std::int32_t id;  // the Windows primary language id
};

// Its order is the order in which languages are found and offered.
extern const std::array<LanguageRow, 41> LanguageTable;

// The name of the first row with this id, else the id in decimal digits.
QString LanguageIdToName(std::int32_t id);
// A table name in any letter case, else a number; anything else raises the invalid-number error.
std::int32_t LanguageNameToId(QStringView text);

class TLanguageItem {
 public:
  std::int32_t LanguageId = 0;

  QString DisplayName() const { return LanguageIdToName(LanguageId); }
  void Assign(const TLanguageItem& source) { LanguageId = source.LanguageId; }
};

class TLanguages {
 public:
  TLanguageItem& Add() { return items_.emplace_back(); }
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  const TLanguageItem& Items(std::size_t index) const { return items_.at(index); }
  const TLanguageItem* FindLanguage(std::int32_t id) const;

 private:
  std::vector<TLanguageItem> items_;
};

class TLanguageManager {
 public:
  // Only the sections whose names are in the table, in table order.
  void LoadLanguages(const TScrambeledMemIniFile& setupData);
  // Raises "Language not in the list!" and keeps the current language when the id is not found.
  void SetCurrentLanguage(std::int32_t id);

  const TScrambeledMemIniFile* SetupData() const { return setupData_; }
  const TLanguages& Languages() const { return languages_; }
  std::int32_t CurrentLanguage() const { return currentLanguage_; }

 private:
  const TScrambeledMemIniFile* setupData_ = nullptr;
  TLanguages languages_;
  std::int32_t currentLanguage_ = 0;
};

struct TextKey {
  ScreenPart part;
  std::u16string_view name;
  std::u16string_view fallback;

  QString Key() const;  // "<part>.<name>"
};

// Every text the setup shows, with what shows when the language's section lacks it.
extern const std::array<TextKey, 19> TextKeys;

// Keys outside the table fall back to the empty text.
QString TextFallback(QStringView key);
// The text of a key in a language: its section, the key's fallback, macros expanded.
QString LanguageText(const TScrambeledMemIniFile& setupData, std::int32_t languageId,
                     QStringView key);
