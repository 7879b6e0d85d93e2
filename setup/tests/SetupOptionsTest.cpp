// The setup's own options and the language they name, against the languages a setup data offers.
#include <gtest/gtest.h>

#include "core/SetupOptions.h"
#include "core/SetupStart.h"

namespace {

// One command line and what parsing it must give. In a row with error set, the other expectations
// are fillers, because the test stops after checking the error.
struct OptionsCase {
  QStringList arguments;
  bool silent;
  bool accept;
  QString language;  // empty: none given
  QString log;
  QStringList rest;
  bool error;
};

class SetupOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

// An option left out and one with an empty text look the same here, since value_or turns a missing
// value into an empty string. A row therefore writes "" for an option it does not give.
TEST_P(SetupOptionsTest, ReadsWhatWasGiven) {
  const OptionsCase& c = GetParam();
  const SetupOptions options = ParseSetupOptions(c.arguments);
  EXPECT_EQ(!options.error.isEmpty(), c.error) << options.error.toStdString();
  if (c.error) return;
  EXPECT_EQ(options.silent, c.silent);
  EXPECT_EQ(options.acceptLicence, c.accept);
  EXPECT_EQ(options.language.value_or(QString()), c.language);
  EXPECT_EQ(options.logFile.value_or(QString()), c.log);
  EXPECT_EQ(options.rest, c.rest);
}

// The rows cover both spellings of the licence option, and a value given as the next argument or
// after an equals sign. Arguments that are not the setup's own, such as -platform offscreen, must
// come back in rest in their order.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupOptionsTest,
    ::testing::Values(
        OptionsCase{{"--silent", "--accept-licence", "--language", "German"}, true, true, "German",
                    "", {}, false},
        OptionsCase{{"--accept-license", "--language=7", "--log=/tmp/l"}, false, true, "7",
                    "/tmp/l", {}, false},
        OptionsCase{{"-platform", "offscreen", "--log", "x"}, false, false, "", "x",
                    {"-platform", "offscreen"}, false},
        OptionsCase{{"--language"}, false, false, "", "", {}, true},
        OptionsCase{{"--language="}, false, false, "", "", {}, true},
        OptionsCase{{"--log"}, false, false, "", "", {}, true},
        OptionsCase{{"--silent", "--list-languages"}, false, false, "", "", {}, true}));

// The demo's languages: English (the default), German, French.
TLanguageManager DemoLanguages(TScrambeledMemIniFile& setupData) {
  TLanguageManager languages;
  languages.LoadLanguages(setupData);
  return languages;
}

struct LanguageCase {
  const char* given;
  std::optional<std::int32_t> found;
};

class OfferedLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(OfferedLanguageTest, FindsOnlyOfferedLanguagesByNameOrId) {
  // Klingon has a section of its own but must still not be offered, so a section alone does not
  // make a language.
  auto setupData = TScrambeledMemIniFile::FromPlainText(
      "[General]\nDef_Lang=English\n[English]\n[German]\n[French]\n[Klingon]\n");
  const TLanguageManager languages = DemoLanguages(setupData);
  EXPECT_EQ(FindOfferedLanguage(languages, QString::fromLatin1(GetParam().given)),
            GetParam().found);
  EXPECT_EQ(OfferedLanguageNames(languages), QStringLiteral("English, German, French"));
}

// Names match in any case and ids only as decimal numbers: "7" finds German, while "0x7" finds
// nothing although it is the same number.
INSTANTIATE_TEST_SUITE_P(Cases, OfferedLanguageTest,
                         ::testing::Values(LanguageCase{"German", 7}, LanguageCase{"german", 7},
                                           LanguageCase{"7", 7}, LanguageCase{"12", 12},
                                           LanguageCase{"Klingon", std::nullopt},
                                           LanguageCase{"Spanish", std::nullopt},
                                           LanguageCase{"10", std::nullopt},
                                           LanguageCase{"0x7", std::nullopt},
                                           LanguageCase{"", std::nullopt}));

}  // namespace
