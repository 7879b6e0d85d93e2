/*
 * Maps the setup's numeric language ids to Qt languages and installs the matching Qt translation
 * in the application. Use and LayoutDirectionOf both go through QtLanguageOf, whose AnyLanguage
 * answer means no translation and left to right. One QTranslator serves every switch of language,
 * and installed_ records whether the application holds it at the moment, which decides whether Use
 * and the destructor remove it.
 */
#include "platform/StandardTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <utility>

QLocale::Language QtLanguageOf(std::int32_t languageId) {
  // The ids have gaps (23, 32, 40 to 44), so the table is searched, not indexed.
  static constexpr std::array<std::pair<std::int32_t, QLocale::Language>, 40> kLanguages = {{
      {1, QLocale::Arabic},        {2, QLocale::Bulgarian},
      {3, QLocale::Catalan},       {4, QLocale::Chinese},
      {5, QLocale::Czech},         {6, QLocale::Danish},
      {7, QLocale::German},        {8, QLocale::Greek},
      {9, QLocale::English},       {10, QLocale::Spanish},
      {11, QLocale::Finnish},      {12, QLocale::French},
      {13, QLocale::Hebrew},       {14, QLocale::Hungarian},
      {15, QLocale::Icelandic},    {16, QLocale::Italian},
      {17, QLocale::Japanese},     {18, QLocale::Korean},
      {19, QLocale::Dutch},        {20, QLocale::NorwegianBokmal},
      {21, QLocale::Polish},       {22, QLocale::Portuguese},
      {24, QLocale::Romanian},     {25, QLocale::Russian},
      {26, QLocale::Croatian},     {27, QLocale::Slovak},
      {28, QLocale::Albanian},     {29, QLocale::Swedish},
      {30, QLocale::Thai},         {31, QLocale::Turkish},
      {33, QLocale::Indonesian},   {34, QLocale::Ukrainian},
      {35, QLocale::Belarusian},   {36, QLocale::Slovenian},
      {37, QLocale::Estonian},     {38, QLocale::Latvian},
      {39, QLocale::Lithuanian},   {45, QLocale::Basque},
      {46, QLocale::UpperSorbian}, {54, QLocale::Afrikaans},
  }};
  for (const auto& [id, language] : kLanguages) {
    if (id == languageId) return language;
  }
  return QLocale::AnyLanguage;
}

Qt::LayoutDirection LayoutDirectionOf(std::int32_t languageId) {
  const QLocale::Language language = QtLanguageOf(languageId);
  if (language == QLocale::AnyLanguage) return Qt::LeftToRight;
  return QLocale(language).textDirection();
}

StandardTranslations::StandardTranslations() : translator_(std::make_unique<QTranslator>()) {}

StandardTranslations::~StandardTranslations() {
  // Runs before translator_ is destroyed, so the application lets go of the object while it still
  // exists.
  if (installed_) QCoreApplication::removeTranslator(translator_.get());
}

bool StandardTranslations::Use(std::int32_t languageId) {
  // Removing comes first, so a failed load below leaves English texts instead of the previous
  // language's.
  if (installed_) QCoreApplication::removeTranslator(translator_.get());
  installed_ = false;
  const QLocale::Language language = QtLanguageOf(languageId);
  if (language == QLocale::AnyLanguage || language == QLocale::English) return false;
  // For id 7 (German) this finds a file such as qtbase_de.qm.
  if (!translator_->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  installed_ = QCoreApplication::installTranslator(translator_.get());
  return installed_;
}
