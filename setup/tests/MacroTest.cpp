/*
 * Checks how the application and company names are filled into texts, both directly through
 * ExpandMacros and through ReadString, which expands the values it returns. The names are state of
 * the setup data object, so the order in which they are read and set decides the result. The later
 * tests hold expansion to a length cap and check the error thrown beyond it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "core/SetupError.h"
#include "core/uScramble.h"

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct MacroCase {
  const char* name;
  const char16_t* appName;
  const char16_t* companyName;
  const char16_t* text;
  const char16_t* expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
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

// The cases fix the order of the two passes: the application name goes in first, then the company
// name. So "Pad by %COMPANYNAME%" as application name ends as "Pad by Co", while "%APPNAME% Inc"
// as company name stays unexpanded. Neither pass scans its own insertions again, and an empty name
// leaves its placeholder standing.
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
  // The default goes through the same expansion as a stored value.
  EXPECT_EQ(setupData.ReadString(u"G", u"missing", "%APPNAME%!"), "Vornik!");
}

TEST(ReadStringTest, StartUpOrderReadsCompanyNameWithTheAppNameSet) {
  auto setupData = TScrambeledMemIniFile::FromPlainText(
      "[General]\nAppName=Game by %COMPANYNAME%\nCompanyName=%APPNAME% Ltd\n");
  // No name is set yet, so the placeholder in the application name stays. It must be set before
  // the next line, which needs it.
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
  setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
  EXPECT_EQ(setupData.AppName(), "Game by %COMPANYNAME%");
  EXPECT_EQ(setupData.CompanyName(), "Game by %COMPANYNAME% Ltd");
  // %APPNAME% gives "Game by %COMPANYNAME%", and the company pass then puts "Game by %COMPANYNAME%
  // Ltd" in. The placeholder inside that insertion is not filled again, which is what stops the
  // two names from expanding each other without end.
  EXPECT_EQ(setupData.ExpandMacros("%APPNAME%"), "Game by Game by %COMPANYNAME% Ltd");
}

// The names may repeat each other's placeholders, so a few KB of setup data could ask for
// gigabytes: filling them in never makes a text longer than the cap.
TEST(ExpandMacrosCapTest, NamesNeverGrowATextPastTheCap) {
  const QString appName(1000, u'a');
  // The placeholder is replaced by 1000 characters, so this comes to the cap exactly, and the next
  // text to one character more.
  const QString atCap = QString(kMaxExpandedTextLength - 1000, u'x') + QStringLiteral("%APPNAME%");
  const QString overCap = QString(kMaxExpandedTextLength - 999, u'x') + QStringLiteral("%APPNAME%");
  // Already longer than the cap before anything is filled in. Such a text is not refused, because
  // expansion does not make it longer.
  const QString longText = QString(kMaxExpandedTextLength + 10, u'x');
  const struct {
    const char* name;
    QString companyName;
    QString text;
    bool refused;
  } cases[] = {
      {"company name of repeated placeholders", QString(),
       QStringLiteral("%APPNAME%").repeated(100), true},
      {"long company name twice", QString(40000, u'c'), QStringLiteral("%COMPANYNAME%").repeated(2),
       true},
      {"many placeholders", QString(), QStringLiteral("%APPNAME% ").repeated(70), true},
      {"one character over", QString(), overCap, true},
      {"exactly the cap", QString(), atCap, false},
      {"long text without placeholders", QString(), longText, false},
      {"long text with placeholders of nothing", QString(),
       longText + QStringLiteral("%COMPANYNAME%"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto setupData = TScrambeledMemIniFile::FromPlainText("");
    setupData.SetAppName(appName);
    setupData.SetCompanyName(c.companyName);
    try {
      const QString expanded = setupData.ExpandMacros(c.text);
      EXPECT_FALSE(c.refused) << "expanded to " << expanded.size() << " characters";
      // The larger of the two is the bound, since a text that starts above the cap may keep its
      // length but not gain any.
      EXPECT_LE(expanded.size(), std::max(c.text.size(), kMaxExpandedTextLength));
    } catch (const ESetupError& error) {
      EXPECT_TRUE(c.refused) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(
          QStringLiteral("grow past %1 characters").arg(kMaxExpandedTextLength)))
          << error.Message().toStdString();
    }
  }
}

// The setup data's own company name is the usual way in, and the error names the file.
TEST(ExpandMacrosCapTest, TheErrorNamesTheSetupData) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Setup.dat");
  // Filling in the company name asks for 50 times 2000, or 100000 characters, from a file of under
  // 3 KB.
  QByteArray plain = "[General]\nAppName=" + QByteArray(2000, 'a') +
                     "\nCompanyName=" + QByteArray("%APPNAME%").repeated(50) + "\n";
  {
    // The block ends the stream before the file is opened again for reading.
    TEncodedStream stream(path, QIODevice::WriteOnly);
    ASSERT_EQ(stream.Write(plain.constData(), plain.size()), plain.size());
  }
  TScrambeledMemIniFile setupData(path);
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", QString()));
  try {
    // The value is expanded while it is read, so the error comes before any company name is set.
    setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", QString()));
    FAIL() << "the company name was made, " << setupData.CompanyName().size() << " characters";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().startsWith(QStringLiteral("The setup data \"%1\"").arg(path)))
        << error.Message().toStdString();
  }
}

}  // namespace
