#include <gtest/gtest.h>

#include "core/uScramble.h"

namespace {

struct MacroCase {
  const char* name;
  const char16_t* appName;
  const char16_t* companyName;
  const char16_t* text;
  const char16_t* expected;
};

void PrintTo(const MacroCase& c, std::ostream* os) {
  *os << c.name;
}

class ExpandMacrosTest : public testing::TestWithParam<MacroCase> {};

TEST_P(ExpandMacrosTest, ReplacesPlaceholders) {
  const auto& param = GetParam();
  auto setupData = TScrambeledMemIniFile::FromPlainText("");
  setupData.SetAppName(QString::fromUtf16(param.appName));
  setupData.SetCompanyName(QString::fromUtf16(param.companyName));
  EXPECT_EQ(setupData.ExpandMacros(QString::fromUtf16(param.text)),
            QString::fromUtf16(param.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandMacrosTest,
    testing::Values(MacroCase{"AnyCaseTwice", u"Pad", u"", u"%APPNAME% and %appname%",
                              u"Pad and Pad"},
                    MacroCase{"MixedCase", u"Pad", u"", u"[%AppName%]", u"[Pad]"},
                    MacroCase{"EmptyNameLeavesPlaceholder", u"", u"Co",
                              u"%APPNAME% by %COMPANYNAME%", u"%APPNAME% by Co"},
                    MacroCase{"InsertedTextNotExpandedAgain", u"x%APPNAME%", u"", u"%APPNAME%!",
                              u"x%APPNAME%!"},
                    MacroCase{"CompanyInsideAppName", u"Pad by %COMPANYNAME%", u"Co", u"%APPNAME%",
                              u"Pad by Co"},
                    MacroCase{"AppNameInsideCompanyNotExpanded", u"Pad", u"%APPNAME% Inc",
                              u"%COMPANYNAME%", u"%APPNAME% Inc"},
                    MacroCase{"OnlyAsciiLettersFold", u"Pad", u"", u"%APPNAMÉ%", u"%APPNAMÉ%"},
                    MacroCase{"OverlappingPercent", u"Pad", u"", u"%%APPNAME%%", u"%Pad%"}),
    [](const testing::TestParamInfo<MacroCase>& info) { return info.param.name; });

TEST(ReadStringTest, ExpandsValuesAndDefaults) {
  auto setupData = TScrambeledMemIniFile::FromPlainText("[G]\nk=%AppName% setup\n");
  setupData.SetAppName("Vornik");
  EXPECT_EQ(setupData.ReadString(u"G", u"k", "unused"), "Vornik setup");
  EXPECT_EQ(setupData.ReadString(u"G", u"missing", "%APPNAME%!"), "Vornik!");
}

TEST(ReadStringTest, StartUpOrderReadsCompanyNameWithTheAppNameSet) {
  auto setupData = TScrambeledMemIniFile::FromPlainText(
      "[General]\nAppName=Game by %COMPANYNAME%\nCompanyName=%APPNAME% Ltd\n");
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
  setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
  EXPECT_EQ(setupData.AppName(), "Game by %COMPANYNAME%");
  EXPECT_EQ(setupData.CompanyName(), "Game by %COMPANYNAME% Ltd");
  EXPECT_EQ(setupData.ExpandMacros("%APPNAME%"), "Game by Game by %COMPANYNAME% Ltd");
}

}  // namespace
