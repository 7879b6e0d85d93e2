/*
 * Checks the table of languages, the conversion between names and ids, and the manager that finds
 * the languages a setup offers. A language counts as offered when the setup data has a section
 * with its name, and the manager lists those in the order of the table. The current language can
 * only be one from that list. Texts are looked up by language id and key, with built-in fallbacks
 * for some keys. Setup data is built from short plain texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Languages.h"
#include "core/SetupError.h"

namespace {

// Keeps the manager's order, so that a comparison checks the order as well as the content.
std::vector<std::int32_t> LanguageIds(const TLanguageManager& manager) {
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
    ids.push_back(manager.Languages().Items(i).LanguageId);
  }
  return ids;
}

TEST(LanguageTableTest, NamesAndIdsAreUniqueAndRowsKeepTheirOrder) {
  std::set<std::u16string_view> names;
  std::set<std::int32_t> ids;
  for (const auto& row : LanguageTable) {
    names.insert(row.name);
    ids.insert(row.id);
  }
  // A set drops duplicates, so its size equals that of the table only when no two rows share a
  // name or an id.
  EXPECT_EQ(names.size(), LanguageTable.size());
  EXPECT_EQ(ids.size(), LanguageTable.size());
  EXPECT_EQ(LanguageTable.front().name, u"English");
  EXPECT_EQ(LanguageTable[10].name, u"Japanese");
  EXPECT_EQ(LanguageTable[28].name, u"Neutral");
  EXPECT_EQ(LanguageTable[28].id, 0);
  EXPECT_EQ(LanguageTable.back().name, u"Ukranian");
}

struct IdNameCase {
  std::int32_t id;
  const char* name;
};

void PrintTo(const IdNameCase& c, std::ostream* os) {
  *os << c.id;
}

class LanguageIdToNameTest : public testing::TestWithParam<IdNameCase> {};

TEST_P(LanguageIdToNameTest, NamesTheFirstRowOrGivesDigits) {
  EXPECT_EQ(LanguageIdToName(GetParam().id), GetParam().name);
}

// An id that is not in the table is no error: it is shown as its digits, with the sign if
// negative.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageIdToNameTest,
                         testing::Values(IdNameCase{46, "Sorbian"}, IdNameCase{2, "Bulgarian"},
                                         IdNameCase{0, "Neutral"}, IdNameCase{1049, "1049"},
                                         IdNameCase{-3, "-3"}));

struct NameIdCase {
  const char* text;
  std::int32_t id;
};

void PrintTo(const NameIdCase& c, std::ostream* os) {
  *os << c.text;
}

class LanguageNameToIdTest : public testing::TestWithParam<NameIdCase> {};

TEST_P(LanguageNameToIdTest, AcceptsNamesInAnyCaseAndNumbers) {
  EXPECT_EQ(LanguageNameToId(QString::fromUtf8(GetParam().text)), GetParam().id);
}

// A number need not be in the table; 1049 is returned as it stands.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageNameToIdTest,
                         testing::Values(NameIdCase{"UKRANIAN", 34}, NameIdCase{"english", 9},
                                         NameIdCase{"9", 9}, NameIdCase{"1049", 1049},
                                         NameIdCase{"Neutral", 0}));

TEST(LanguageNameToIdTest, OneLetterOffFailsAsInvalidNumber) {
  try {
    // Text that matches no name is read as a number, so a misspelt name is reported as a bad
    // number.
    LanguageNameToId(u"Englisch");
    FAIL() << "no error";
  } catch (const ESetupError& error) {
    EXPECT_EQ(error.Message(), "'Englisch' is not a valid integer value");
  }
  EXPECT_THROW(LanguageNameToId(u""), ESetupError);
}

TEST(LanguageManagerTest, FindsLanguagesInTableOrderIgnoringCaseAndOtherSections) {
  const auto setupData = TScrambeledMemIniFile::FromPlainText(
      "[german]\n[General]\n[1049]\n[Klingon]\n[Neutral]\n[English]\n");
  TLanguageManager manager;
  manager.LoadLanguages(setupData);
  // The sections stand in another order and case, and the unknown names are passed over. [1049] is
  // no language either, although the name conversion accepts that number.
  EXPECT_EQ(LanguageIds(manager), (std::vector<std::int32_t>{9, 7, 0}));
  // The manager hands back the very object it was given, so that object must outlive the use of
  // this pointer.
  EXPECT_EQ(manager.SetupData(), &setupData);

  const auto german = TScrambeledMemIniFile::FromPlainText("[German]\n");
  // A second load replaces the list instead of adding to it.
  manager.LoadLanguages(german);
  EXPECT_EQ(LanguageIds(manager), std::vector<std::int32_t>{7});
}

TEST(LanguageManagerTest, CurrentLanguageMustBeAmongTheLanguages) {
  const auto setupData = TScrambeledMemIniFile::FromPlainText("[German]\n[Neutral]\n");
  TLanguageManager manager;
  manager.LoadLanguages(setupData);
  manager.SetCurrentLanguage(7);
  EXPECT_EQ(manager.CurrentLanguage(), 7);
  try {
    manager.SetCurrentLanguage(9);
    FAIL() << "no error";
  } catch (const ESetupError& error) {
    EXPECT_EQ(error.Message(), "Language not in the list!");
  }
  // The refused change must leave the earlier choice in place.
  EXPECT_EQ(manager.CurrentLanguage(), 7);
  EXPECT_NE(manager.Languages().FindLanguage(0), nullptr);
  EXPECT_EQ(manager.Languages().FindLanguage(9), nullptr);
}

TEST(LanguageItemTest, DisplayNameAndAssign) {
  TLanguageItem item;
  EXPECT_EQ(item.LanguageId, 0);
  TLanguageItem german;
  german.LanguageId = 7;
  // The name is worked out from the id, so copying id 7 is enough to show "German".
  item.Assign(german);
  EXPECT_EQ(item.DisplayName(), "German");
}

TEST(LanguageTextTest, MissingKeysShowTheirFallbacks) {
  // The literal is split after \xBC because a hexadecimal escape takes in the digits that follow,
  // and the c of "ck" is one.
  auto setupData = TScrambeledMemIniFile::FromPlainText(
      "[German]\n4.BackBtn=Zur\xC3\xBC"
      "ck\n1.String1=Willkommen bei %APPNAME%\n2.EULA=\n");
  setupData.SetAppName("Vornik");
  EXPECT_EQ(LanguageText(setupData, 7, u"4.BackBtn"), QString::fromUtf8("Zur\xC3\xBC"
                                                                        "ck"));
  EXPECT_EQ(LanguageText(setupData, 7, u"1.String1"), "Willkommen bei Vornik");
  // The key is missing from the section, so the built-in English text is shown.
  EXPECT_EQ(LanguageText(setupData, 7, u"4.NextBtn"), "Next");
  EXPECT_EQ(LanguageText(setupData, 7, u"0.ConfirmQuit"), "Are you sure you want to exit setup?");
  // The key is there with an empty value, which counts as an answer. The next key is missing and
  // its fallback is empty.
  EXPECT_EQ(LanguageText(setupData, 7, u"2.EULA"), "");
  EXPECT_EQ(LanguageText(setupData, 7, u"3.String1"), "");
  // There is no [English] section at all, and the fallback still applies.
  EXPECT_EQ(LanguageText(setupData, 9, u"4.CancelBtn"), "Cancel");
}

}  // namespace
