/*
 * Tests how ReadDescription turns a description file into a component, a name to show and the path
 * of its package. Each test writes a small file into a temporary folder and reads it back; faulty
 * ones must end in an ESetupError that says what is wrong.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CabBuilder.h"
#include "DescriptionFile.h"
#include "core/SetupError.h"

namespace {

class DescriptionFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Each call replaces the same App.ini. The path is returned because the error messages must
  // contain it.
  QString Write(const QByteArray& text) {
    const QString path = dir_.filePath(QStringLiteral("App.ini"));
    WriteFile(path, text);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(DescriptionFileTest, FindsThePackageBesideTheFile) {
  // Sections and keys in any case, blanks around '=' and Windows line ends, as the setup's files.
  const QString path = Write(
      "; comment\r\n[ceappmanager]\r\nversion = 1.0\r\ncomponent = Game \r\n\r\n"
      "[GAME]\r\nDESCRIPTION = The Game\r\ncabfiles =  Game.cab\r\n");
  // The value "Game " loses its trailing blank and then finds the section "[GAME]", although the
  // case differs.
  const Description description = ReadDescription(path);
  EXPECT_EQ(description.component, QStringLiteral("Game"));
  EXPECT_EQ(description.displayName, QStringLiteral("The Game"));
  // The package's name is resolved against the description's folder, not the current one.
  EXPECT_EQ(description.packagePath, QDir(dir_.path()).filePath(QStringLiteral("Game.cab")));
}

TEST_F(DescriptionFileTest, TheComponentNameStandsInForAMissingDescription) {
  const QString path = Write("[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=G.cab\n");
  EXPECT_EQ(ReadDescription(path).displayName, QStringLiteral("Game"));
}

TEST_F(DescriptionFileTest, FaultsAreNamed) {
  // A package must be a single plain file name. A parent folder, an absolute path and a backslash
  // are refused, so a description cannot point outside its own folder.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"Empty", "", "names no component"},
      {"NoComponent", "[CEAppManager]\nVersion=1.0\n", "names no component"},
      {"NoComponentSection", "[CEAppManager]\nComponent=Game\n", "names no package"},
      {"NoPackage", "[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=\n", "names no package"},
      {"TwoPackages", "[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=a.cab,b.cab\n",
       "more than one package"},
      {"ParentFolder", "[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=../Game.cab\n",
       "not a file name beside"},
      {"AbsolutePath", "[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=/tmp/Game.cab\n",
       "not a file name beside"},
      {"WindowsFolder", "[CEAppManager]\nComponent=Game\n[Game]\nCabFiles=CE\\Game.cab\n",
       "not a file name beside"},
  };
  for (const auto& c : cases) {
    const QString path = Write(c.text);
    try {
      ReadDescription(path);
      // Reached only when nothing was thrown, so a fault that is silently accepted fails the test
      // under its name.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(error.Message().contains(path)) << c.name << ": " << error.what();
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.expected)))
          << c.name << ": " << error.what();
    }
  }
}

TEST_F(DescriptionFileTest, AMissingFileOrAFolderIsAClearError) {
  const QString missing = dir_.filePath(QStringLiteral("absent.ini"));
  EXPECT_THROW(
      {
        try {
          ReadDescription(missing);
        } catch (const ESetupError& error) {
          EXPECT_EQ(error.Message(),
                    QStringLiteral("The description file \"%1\" does not exist.").arg(missing));
          // Thrown again so that EXPECT_THROW sees it: the inner handler checks the text, the
          // outer macro the type.
          throw;
        }
      },
      ESetupError);
  // A folder exists, so this passes the check for a missing file and must fail as something that
  // cannot be read.
  EXPECT_THROW(ReadDescription(dir_.path()), ESetupError);
}

}  // namespace
