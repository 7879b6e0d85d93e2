#pragma once
// Qt's own translations of standard buttons for the language the wizard speaks.

#include <QLocale>
#include <cstdint>
#include <memory>

class QTranslator;

// The language of a language id of the setup's table (a Windows primary language id);
// QLocale::AnyLanguage for Neutral and for ids the table does not hold.
QLocale::Language QtLanguageOf(std::int32_t languageId);

// The direction a language's pages read in: right to left for the languages Qt writes so (Arabic
// and Hebrew of the table), left to right for every other.
Qt::LayoutDirection LayoutDirectionOf(std::int32_t languageId);

// Qt's own translations (the standard buttons of message boxes and the like) for the language the
// wizard speaks, from the folder Qt keeps them in. Texts Qt has no translation for stay English.
class StandardTranslations {
 public:
  StandardTranslations();
  ~StandardTranslations();
  StandardTranslations(const StandardTranslations&) = delete;
  StandardTranslations& operator=(const StandardTranslations&) = delete;

  // Replaces the translation in use by the one for `languageId`; English, Neutral and languages
  // without a translation file leave Qt's English texts. True when a translation is in use.
  bool Use(std::int32_t languageId);

 private:
  std::unique_ptr<QTranslator> translator_;
  bool installed_ = false;
};
