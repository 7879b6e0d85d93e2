/*
 * Pins down how INI text is split into sections, keys and values, and how values are read as
 * numbers and truth values. Most rules are rows of a table: a short text is parsed, one key is
 * looked up, and the result is compared with the expected value or with its absence. Plain files
 * are loaded from a temporary folder to check which kinds and sizes are refused. Number reading
 * goes through the setup data class, built from plain text, with a default that shows when a value
 * was not usable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "FifoGuard.h"
#include "core/IniDocument.h"
#include "core/SetupError.h"
#include "core/uScramble.h"

namespace {

struct IniCase {
  const char* name;
  const char* text;
  const char16_t* section;
  const char16_t* key;
  std::optional<const char16_t*> expected;  // nullopt: the key reads as missing
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class IniRulesTest : public testing::TestWithParam<IniCase> {};

TEST_P(IniRulesTest, ReadsTheValueTheRulesGive) {
  const auto& param = GetParam();
  const IniDocument ini = IniDocument::Parse(QString::fromUtf8(param.text));
  const auto value = ini.Value(QStringView(param.section), QStringView(param.key));
  // An empty value and a missing key are different results, so presence is checked before the
  // text.
  if (param.expected) {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, QString::fromUtf16(*param.expected));
  } else {
    EXPECT_FALSE(value.has_value()) << value->toStdString();
  }
}

// Trimming takes blanks and control characters such as \x01 and \x02 from both ends but keeps
// \x7F. A repeated section replaces the earlier one as a whole instead of adding to it, so j is
// gone once [s] has been read. "[T] x" does not open a section, so the k after it still belongs to
// S.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRulesTest,
    testing::Values(
        IniCase{"Plain", "[S]\r\nk=v\r\n", u"S", u"k", u"v"},
        IniCase{"TrimsBlanksAndControls", "\t [ S ] \x01\n \tk \t= \x02 v w \x7F\n", u"S", u"k",
                u"v w \x7F"},
        IniCase{"SectionAndKeyIgnoreCase", "[General]\nAppName=x\n", u"GENERAL", u"appname", u"x"},
        IniCase{"ValueKeepsLaterEquals", "[S]\nk=a=b\n", u"S", u"k", u"a=b"},
        IniCase{"EmptyValueIsPresent", "[S]\nk=\n", u"S", u"k", u""},
        IniCase{"CommentSkipped", "[S]\n;k=v\n", u"S", u";k", std::nullopt},
        IniCase{"LineWithoutEqualsDefinesNothing", "[S]\nk\n", u"S", u"k", std::nullopt},
        IniCase{"LinesBeforeFirstSectionIgnored", "k=v\n[S]\n", u"S", u"k", std::nullopt},
        IniCase{"LastDuplicateKeyWins", "[S]\nk=1\nK=2\n", u"S", u"k", u"2"},
        IniCase{"LastDuplicateSectionWins", "[S]\nk=1\nj=1\n[s]\nk=2\n", u"S", u"k", u"2"},
        IniCase{"EarlierDuplicateSectionIsGone", "[S]\nk=1\nj=1\n[s]\nk=2\n", u"S", u"j",
                std::nullopt},
        IniCase{"LoneCrEndsLines", "[S]\rk=v\rj=w", u"S", u"j", u"w"},
        IniCase{"LoneLfEndsLines", "[S]\nk=v\nj=w", u"S", u"j", u"w"},
        IniCase{"CrCrLfIsTwoLineEnds", "[S]\r\r\nk=v\r\n", u"S", u"k", u"v"},
        IniCase{"BracketsMustCloseTheLine", "[S]\n[T] x\nk=v\n", u"S", u"k", u"v"},
        IniCase{"MissingSection", "[S]\nk=v\n", u"T", u"k", std::nullopt},
        IniCase{"NonAsciiSectionIgnoresCase", "[Ärger]\nk=v\n", u"ärger", u"k", u"v"}),
    [](const testing::TestParamInfo<IniCase>& info) { return info.param.name; });

TEST(IniDocumentTest, SectionsInFileOrderWithRepeatedSectionAtItsLastPlace) {
  const IniDocument ini = IniDocument::Parse(u"[B]\n[A]\n[c]\n[b]\n");
  // The first [B] gives way to the later [b], which brings its own place and spelling.
  EXPECT_EQ(ini.SectionNames(), (QStringList{"A", "c", "b"}));
}

TEST(IniDocumentTest, ZeroCharacterEndsTheText) {
  // The length is given because a view made from the bare literal would end at the zero. The 12
  // characters are 4 for [A] and its line end, 3 for k=v, the zero, and 4 for [B] and its line
  // end.
  const IniDocument ini = IniDocument::Parse(QStringView(u"[A]\nk=v\0[B]\n", 12));
  EXPECT_EQ(ini.SectionNames(), QStringList{"A"});
}

TEST(IniDocumentTest, MissingPlainFileReadsEmpty) {
  QTemporaryDir dir;
  // A file that does not exist is no error; it reads as a document without sections.
  EXPECT_TRUE(IniDocument::LoadPlainFile(dir.filePath("OV.INI")).SectionNames().isEmpty());
}

// The pointer file is read like every other file the setup reads: a FIFO, a folder or a file
// larger than the cap is refused at once, naming it; a file of exactly the cap is read. (Devices
// are refused by the same check; WholeFileTest reads /dev/zero.)
TEST(IniDocumentTest, PlainFileIsARegularFileOfAFewLines) {
  QTemporaryDir dir;
  const FifoGuard fifo(dir.filePath("fifo.ini"));
  ASSERT_TRUE(fifo.Made());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
  const QByteArray section("[Setup Info]\n");
  const qint64 cap = IniDocument::kMaxPlainFileBytes;
  // The two files differ by one byte and so sit on either side of the cap. Their filling is one
  // long comment line, which leaves the section as the only content.
  const struct {
    const char* name;
    QByteArray bytes;  // written to the file `name` when not empty
    const char* said;  // nullptr: the file is read
  } cases[] = {{"fifo.ini", {}, "It is not a regular file."},
               {"folder.ini", {}, "It is not a regular file."},
               {"over.ini", section + QByteArray(cap + 1 - section.size(), ';'), "64 KB"},
               {"cap.ini", section + QByteArray(cap - section.size(), ';'), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    // The FIFO and the folder exist already and are skipped; opening the FIFO for writing would
    // wait for a reader. The block closes the file, so its bytes are on disk before it is loaded.
    if (!c.bytes.isEmpty()) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    }
    try {
      const IniDocument ini = IniDocument::LoadPlainFile(path);
      // Getting here means that the file was accepted, which is right only for the row without a
      // message.
      EXPECT_EQ(c.said, nullptr) << "it was read";
      EXPECT_EQ(ini.SectionNames(), QStringList{"Setup Info"});
    } catch (const ESetupError& error) {
      ASSERT_NE(c.said, nullptr) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(path)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.said)))
          << error.Message().toStdString();
    }
  }
  // A refusal alone is not enough: a reader that first waited for a writer and then refused would
  // pass the loop but fail here.
  EXPECT_FALSE(fifo.ReaderWaited());
}

struct IntegerCase {
  const char* name;
  const char* value;  // nullptr: the key is missing
  std::int32_t expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsNumbersAndFallsBackToTheDefault) {
  const auto& param = GetParam();
  QByteArray text("[G]\n");
  // "Empty" writes the line "k=" while "Missing" writes no line at all; both must give the
  // default.
  if (param.value != nullptr) text.append("k=").append(param.value).append('\n');
  const auto setupData = TScrambeledMemIniFile::FromPlainText(text);
  // No row expects 77 as a value read from the text, so a 77 can only be the default.
  EXPECT_EQ(setupData.ReadInteger(u"G", u"k", 77), param.expected);
}

// Hexadecimal values may use all 32 bits and are taken as signed, so 0xFFFFFFFF is -1, while
// $100000000 needs a 33rd bit and gives the default. A decimal must fit the signed range:
// 2147483648 is one too many. Text is read whole or not at all, so "12abc" does not give 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIntegerTest,
    testing::Values(IntegerCase{"Decimal", "12", 12}, IntegerCase{"Negative", "-5", -5},
                    IntegerCase{"PlusSign", "+5", 5}, IntegerCase{"HexPrefix", "0x1", 1},
                    IntegerCase{"HexPrefixUpper", "0XfF", 255}, IntegerCase{"Dollar", "$10", 16},
                    IntegerCase{"FullWidthHex", "0xFFFFFFFF", -1},
                    IntegerCase{"Int32Min", "-2147483648", INT32_MIN},
                    IntegerCase{"DecimalOverflow", "2147483648", 77},
                    IntegerCase{"HexOverflow", "$100000000", 77},
                    IntegerCase{"BarePrefix", "0x", 77}, IntegerCase{"BareDollar", "$", 77},
                    IntegerCase{"Garbage", "12abc", 77}, IntegerCase{"InnerBlank", "1 2", 77},
                    IntegerCase{"Empty", "", 77}, IntegerCase{"Missing", nullptr, 77}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

TEST(ReadBoolTest, NonZeroIsTrueAndDefaultPassesThrough) {
  const auto setupData = TScrambeledMemIniFile::FromPlainText("[G]\na=0\nb=2\nc=x\n");
  // The defaults for a and b are the opposite of the expected results, so those must come from the
  // text. c is not a number and falls back to its default, as a missing key does.
  EXPECT_FALSE(setupData.ReadBool(u"G", u"a", true));
  EXPECT_TRUE(setupData.ReadBool(u"G", u"b", false));
  EXPECT_TRUE(setupData.ReadBool(u"G", u"c", true));
  EXPECT_FALSE(setupData.ReadBool(u"G", u"missing", false));
}

}  // namespace
