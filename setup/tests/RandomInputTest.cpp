/*
 * Runs 3000 generated inputs through the setup data reader, the language manager and the text
 * lookup. Even rounds make up to eight edits to a small valid ini text, so much of its structure
 * survives; odd rounds pass up to 600 random bytes through UnscrambleBytes first. The engine's
 * seed is fixed, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <random>

#include "core/Languages.h"
#include "core/uScramble.h"

namespace {

// Exercises every read path on one input; only crashes, hangs and sanitizer reports matter.
void ReadEverything(QByteArrayView plain) {
  auto setupData = TScrambeledMemIniFile::FromPlainText(plain);
  QStringList sections;
  setupData.ReadSections(sections);
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
  setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
  for (const auto& section : sections) {
    setupData.ReadString(section, u"1.String1", "%APPNAME%");
    setupData.ReadInteger(section, u"Style", 0);
  }
  TLanguageManager manager;
  manager.LoadLanguages(setupData);
  for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
    LanguageText(setupData, manager.Languages().Items(i).LanguageId, u"4.NextBtn");
  }
}

QByteArray Mutate(QByteArray text, std::mt19937& random) {
  // The literal is split after \xFF because a hex escape swallows the hex digits behind it, here
  // the A. sizeof counts the closing zero too, so the last index drawn is sizeof - 2.
  static constexpr char kAlphabet[] =
      "[]=;%\r\n\t \0\x80\xC3\xFF"
      "APPNAMEx0$9";
  std::uniform_int_distribution<int> edits(1, 8);
  for (int n = edits(random); n > 0; --n) {
    const auto pos = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
    const char c =
        kAlphabet[std::uniform_int_distribution<std::size_t>(0, sizeof kAlphabet - 2)(random)];
    switch (random() % 3) {
      case 0:
        text.insert(pos, c);
        break;
      case 1:
        if (pos < text.size()) text.remove(pos, 1);
        break;
      default:
        if (pos < text.size()) text[pos] = c;
        break;
    }
  }
  return text;
}

TEST(RandomInputTest, ReaderSurvivesRandomAndMutatedInputs) {
  // The two names mention each other's placeholder, so an expansion that repeated until none was
  // left would never end.
  const QByteArray seed =
      "[General]\r\nAppName=%COMPANYNAME% Game\r\nCompanyName=Co %appname%\r\nStyle=0x1\r\n"
      "[English]\r\n4.NextBtn=Next %APPNAME%\r\n[german]\r\n1.String1=Hallo\r\n";
  std::mt19937 random(20261214);
  for (int round = 0; round < 3000; ++round) {
    QByteArray input;
    if (round % 2 == 0) {
      input = Mutate(seed, random);
    } else {
      input.resize(std::uniform_int_distribution<qsizetype>(0, 600)(random));
      for (auto& byte : input) byte = static_cast<char>(random());
      UnscrambleBytes(input.data(), static_cast<std::size_t>(input.size()));
    }
    ReadEverything(input);
  }
}

}  // namespace
