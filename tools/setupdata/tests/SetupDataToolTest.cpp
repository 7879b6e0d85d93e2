/*
 * Tests the setup data tool from its command line inwards. Most tests call it in process with both
 * output streams captured, then compare exit codes, report lines and the files left in a temporary
 * folder. Data for check is first written by encode, so those tests depend on both commands. The
 * last test starts the built program instead.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "SetupDataTool.h"
#include "core/HandOff.h"

namespace {

const QString kDeliveryDir = QStringLiteral(DELIVERY_SOURCE_DIR);

// Gives an empty array when the file cannot be opened, so a caller comparing two files must rule
// out that both are empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

ToolRun RunTool(const QStringList& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = RunSetupDataTool(arguments, out, err);
  return {exitCode, out.str(), err.str()};
}

// GoogleTest builds a new fixture for each test, and QTemporaryDir deletes its folder when
// destroyed, so no test sees another's files.
class SetupDataToolTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(SetupDataToolTest, EncodeThenDecodeGivesTheSameBytes) {
  const QString plain = JoinPath(kDeliveryDir, "SetupData.ini");
  ASSERT_EQ(RunTool({"encode", plain, PathOf("Setup.dat")}).exitCode, kExitOk);
  ASSERT_EQ(RunTool({"decode", PathOf("Setup.dat"), PathOf("back.ini")}).exitCode, kExitOk);
  const QByteArray original = ReadAll(plain);
  // Also rules out an empty original, which would equal an unreadable back.ini.
  ASSERT_GT(original.size(), 241 * 2);
  // Without this, an encode and decode that merely copied would pass.
  EXPECT_NE(ReadAll(PathOf("Setup.dat")), original);
  EXPECT_EQ(ReadAll(PathOf("back.ini")), original);
}

TEST_F(SetupDataToolTest, CheckReportsTheDemoData) {
  ASSERT_EQ(
      RunTool({"encode", JoinPath(kDeliveryDir, "SetupData.ini"), PathOf("Setup.dat")}).exitCode,
      kExitOk);
  const ToolRun run = RunTool({"check", PathOf("Setup.dat")});
  EXPECT_EQ(run.exitCode, kExitOk) << run.out;
  for (const char* line :
       {"Application name: \"Vornik\"\n", "Company name: \"Orvelle Installer\"\n",
        "Default language: \"English\" = English (9), among the languages\n",
        "Pages: welcome on, licence on, finish on\n",
        "Languages: English, German, French, Neutral\n",
        "Sections that are not languages: General\n", "  English: none\n", "  German: none\n",
        "  French: none\n", "  Neutral: none\n"}) {
    // Looks for fragments anywhere in the report, so their order is not tested. The newline in a
    // fragment pins the line's end: "Languages: English\n" fails if another language follows.
    EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << run.out;
  }
}

TEST_F(SetupDataToolTest, CheckNamesMissingTextsAndAnUnusableDefault) {
  QFile plain(PathOf("plain.ini"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  // The default is German but the only language section is [english], which holds a single text.
  // Use2 alone turns on just the licence page, and [Extra] is no language.
  plain.write("[General]\r\nDef_Lang=german\r\nUse2=1\r\n[Extra]\r\n[english]\r\n4.NextBtn=Go\r\n");
  // QFile buffers its writes; unclosed, the file could still be incomplete when encode reads it.
  plain.close();
  ASSERT_EQ(RunTool({"encode", PathOf("plain.ini"), PathOf("Setup.dat")}).exitCode, kExitOk);
  const ToolRun run = RunTool({"check", PathOf("Setup.dat")});
  EXPECT_EQ(run.exitCode, kExitFailure);
  for (const char* line :
       {"= German (7), NOT among the languages", "Pages: welcome off, licence on, finish off\n",
        "Languages: English\n", "Sections that are not languages: General, Extra\n",
        "    4.BackBtn -> \"Back\"\n", "    1.String1 -> \"\"\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << run.out;
  }
  // The one text that is present must not be listed as missing.
  EXPECT_EQ(run.out.find("4.NextBtn"), std::string::npos) << run.out;
}

// A command line that must fail, with its exit code. "@" in an argument stands for the temporary
// folder, whose path is not known until the test runs.
struct BadCommand {
  const char* name;
  std::vector<const char*> arguments;
  int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages.
void PrintTo(const BadCommand& c, std::ostream* os) {
  *os << c.name;
}

class SetupDataToolErrorTest : public testing::TestWithParam<BadCommand> {};

TEST_P(SetupDataToolErrorTest, FailsClearlyWithNonZeroExit) {
  QTemporaryDir dir;
  QStringList arguments;
  for (const char* argument : GetParam().arguments) {
    arguments.push_back(QString(argument).replace("@", dir.path()));
  }
  const ToolRun run = RunTool(arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find("setupdata: "), std::string::npos) << run.err;
  // A failed command must not leave an output file behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("out")));
}

// UnreadableInput passes the folder itself as the input file, which cannot be opened for reading
// as one. UnwritableOutput reads a real file and fails only at the target, whose folder does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDataToolErrorTest,
    testing::Values(BadCommand{"NoCommand", {}, kExitUsage},
                    BadCommand{"UnknownCommand", {"scramble", "@/a", "@/out"}, kExitUsage},
                    BadCommand{"MissingArgument", {"encode", "@/a"}, kExitUsage},
                    BadCommand{"MissingInputToEncode", {"encode", "@/none", "@/out"}, kExitFailure},
                    BadCommand{"MissingInputToDecode", {"decode", "@/none", "@/out"}, kExitFailure},
                    BadCommand{"MissingInputToCheck", {"check", "@/none"}, kExitFailure},
                    BadCommand{"UnreadableInput", {"encode", "@", "@/out"}, kExitFailure},
                    BadCommand{"UnwritableOutput",
                               {"encode", DELIVERY_SOURCE_DIR "/OV.INI", "@/no/such/folder/out"},
                               kExitFailure}),
    [](const testing::TestParamInfo<BadCommand>& info) { return info.param.name; });

TEST(SetupDataToolHelpTest, HelpListsTheCommands) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.exitCode, kExitOk);
  for (const char* word : {"encode", "decode", "check"}) {
    EXPECT_NE(run.out.find(word), std::string::npos);
  }
}

// The installed program, not only its library: its exit codes are what scripts see.
TEST(SetupDataProgramTest, ExitCodesReachTheCaller) {
  // The three runs cover exit codes 0, 1 and 2, and with them main's own handling of arguments.
  EXPECT_EQ(RunProcessAndWait(SETUPDATA_TOOL, {"--help"}), kExitOk);
  EXPECT_EQ(RunProcessAndWait(SETUPDATA_TOOL, {"check", "/nonexistent/Setup.dat"}), kExitFailure);
  EXPECT_EQ(RunProcessAndWait(SETUPDATA_TOOL, {}), kExitUsage);
}

}  // namespace
