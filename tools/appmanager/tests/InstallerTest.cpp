/*
 * Runs whole installations into a temporary home folder and compares the files found there with
 * what the package held. A test writes a cabinet beside the description file, calls
 * InstallFromDescription with the locations Where() gives, and then checks the file list, the
 * contents or the error text. Failed installations must leave either the earlier installation or
 * nothing. Two tests use the built delivery instead of a made-up package, and the last one checks
 * only how paths follow from the environment.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CabBuilder.h"
#include "DesktopEntry.h"
#include "Installer.h"
#include "TestHome.h"
#include "core/SetupError.h"

namespace {

// Compared as a list with what FilesUnderHome() returns, so the order counts as well as the names:
// keep it sorted by path. The last entry is the installer's own record, which is not a package
// member.
const QStringList kInstalledFiles{
    QStringLiteral(".local/bin/vornik"),
    QStringLiteral(".local/share/applications/org.vornik.Vornik.desktop"),
    QStringLiteral(".local/share/icons/hicolor/16x16/apps/org.vornik.Vornik.png"),
    QStringLiteral(".local/share/icons/hicolor/32x32/apps/org.vornik.Vornik.png"),
    QStringLiteral(".local/share/icons/hicolor/48x48/apps/org.vornik.Vornik.png"),
    QStringLiteral(".local/state/vornik-setup/installed"),
};

// What the built delivery installs: the icons it holds are those the game's resources have.
QStringList BuiltDeliveryFiles() {
  QStringList files{
      QStringLiteral(".local/bin/vornik"),
      QStringLiteral(".local/share/applications/org.vornik.Vornik.desktop"),
      QStringLiteral(".local/state/vornik-setup/installed"),
  };
  // Only sizes with a source picture are expected, so the list follows the game's resources
  // without an edit here. One arg() call fills both places of "%1x%1", giving "16x16" for 16.
  for (const int size : kIconSizes) {
    if (QFile::exists(QStringLiteral(GAME_ICON_DIR "/vornik-%1.png").arg(size))) {
      files << QStringLiteral(".local/share/icons/hicolor/%1x%1/apps/org.vornik.Vornik.png")
                   .arg(size);
    }
  }
  // The icons were appended after the ".local/state" path but sort before it, and the list is
  // compared in order.
  files.sort();
  return files;
}

class InstallerTest : public testing::Test {
 protected:
  InstallLocations Where() const {
    return InstallLocations::UnderHome(home_.Home(), home_.DataHome());
  }
  void PutPackage(const std::vector<CabMember>& members) {
    WriteFile(home_.PackageFile(), BuildCabinet(members));
  }
  // Gives an empty text when the installation succeeds. Callers look for a non-empty reason in it,
  // so an unexpected success fails their check too.
  QString ErrorInstalling() {
    try {
      InstallFromDescription(home_.DescriptionFile(), Where());
    } catch (const ESetupError& error) {
      return error.Message();
    }
    return {};
  }
  // Holds only for the unchanged GoodPackageMembers(). Because the complete file list is compared,
  // a leftover temporary or backup file fails it as surely as a missing one.
  void ExpectGoodInstallation() {
    EXPECT_EQ(home_.FilesUnderHome(), kInstalledFiles);
    const QString program = home_.Home() + QStringLiteral("/.local/bin/vornik");
    EXPECT_EQ(ReadFile(program), GoodPackageMembers()[0].data);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const QByteArray entry =
        ReadFile(home_.DataHome() + QStringLiteral("/applications/org.vornik.Vornik.desktop"));
    // The line breaks on both sides make this match a complete line, not the tail of another key.
    // The path is quoted here without escaping, so it must hold no character that
    // DesktopExecArgument would change.
    EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(program) + "\"\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=org.vornik.Vornik\n")) << entry.toStdString();
    EXPECT_EQ(ReadFile(home_.DataHome() +
                       QStringLiteral("/icons/hicolor/32x32/apps/org.vornik.Vornik.png")),
              IconPng(32));
  }

  // Each test gets a fresh fixture and so a fresh home, but the cases looped over inside one test
  // share it and must clear or rewrite what the case before left.
  TestHome home_;
};

TEST_F(InstallerTest, InstallsEveryFileAndReportsEachStep) {
  PutPackage(GoodPackageMembers());
  std::vector<int> done;
  int lastTotal = 0;
  const QString name = InstallFromDescription(home_.DescriptionFile(), Where(),
                                              [&](int step, int total, const QString& text) {
                                                EXPECT_FALSE(text.isEmpty());
                                                done.push_back(step);
                                                lastTotal = total;
                                              });
  EXPECT_EQ(name, QStringLiteral("Vornik - the snake game"));
  ExpectGoodInstallation();
  // Has to be an ASSERT: front() and back() on an empty vector are undefined.
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.front(), 0);
  EXPECT_EQ(done.back(), lastTotal);
  // Steps may repeat but never go back, and the checks above make them start at 0 and end at the
  // total.
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
}

TEST_F(InstallerTest, InstallingTwiceGivesTheSameFiles) {
  PutPackage(GoodPackageMembers());
  InstallFromDescription(home_.DescriptionFile(), Where());
  InstallFromDescription(home_.DescriptionFile(), Where());
  ExpectGoodInstallation();
}

TEST_F(InstallerTest, ANewerPackageReplacesEveryFile) {
  PutPackage(GoodPackageMembers());
  InstallFromDescription(home_.DescriptionFile(), Where());
  auto newer = GoodPackageMembers();
  // Index 4 is the 48 pixel icon; the members run program, menu entry, then the icons of 16, 32
  // and 48 pixels. The new picture keeps its size, since an icon whose size differs from its name
  // is refused.
  newer[4].data = IconPng(48, "new icon48");
  PutPackage(newer);
  InstallFromDescription(home_.DescriptionFile(), Where());
  EXPECT_EQ(ReadFile(home_.DataHome() +
                     QStringLiteral("/icons/hicolor/48x48/apps/org.vornik.Vornik.png")),
            IconPng(48, "new icon48"));
  EXPECT_EQ(home_.FilesUnderHome(), kInstalledFiles);
}

// A failed installation over a good one leaves the good one exactly as it was, and a failed
// first installation leaves no file at all.
TEST_F(InstallerTest, AFailureLeavesTheFormerStateWhole) {
  // The bad name comes last, after members that are all good, so a reader that installed files as
  // it went would already have written some by the time it met the refusal.
  auto hostile = GoodPackageMembers();
  hostile.push_back({"../../.bashrc", "echo owned"});
  auto incomplete = GoodPackageMembers();
  incomplete.erase(incomplete.begin());
  auto iconless = GoodPackageMembers();
  // Keeps the program and the menu entry and drops all three icons.
  iconless.resize(2);
  auto badEntry = GoodPackageMembers();
  badEntry[1].data = "[Desktop Entry]\nName=Vornik\n";
  const QByteArray good = BuildCabinet(GoodPackageMembers());
  const struct {
    const char* name;
    std::optional<QByteArray> package;  // nullopt: no package file at all
    const char* expected;
  } cases[] = {
      {"Missing", std::nullopt, "does not exist"},
      {"Truncated", good.left(good.size() / 2), "cannot be installed"},
      {"HostileName", BuildCabinet(hostile), "leads out of its folder"},
      {"Incomplete", BuildCabinet(incomplete), "does not hold \"vornik\""},
      {"NoIcon", BuildCabinet(iconless), "holds no icon"},
      {"EntryWithoutExec", BuildCabinet(badEntry), "no Exec key"},
  };
  for (const bool installedBefore : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (installedBefore ? " over a good installation" : ""));
      // Removes the package of the case before; otherwise "Missing" would find one and install it.
      QFile::remove(home_.PackageFile());
      if (installedBefore) {
        PutPackage(GoodPackageMembers());
        InstallFromDescription(home_.DescriptionFile(), Where());
        // The good package has done its work by now and must not stay for the case under test.
        QFile::remove(home_.PackageFile());
      } else {
        // Removing a folder that is already gone counts as success, so this also holds when the
        // failed run before never created the home.
        ASSERT_TRUE(QDir(home_.Home()).removeRecursively());
      }
      if (c.package) WriteFile(home_.PackageFile(), *c.package);

      const QString message = ErrorInstalling();
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
      if (installedBefore) {
        ExpectGoodInstallation();
      } else {
        EXPECT_TRUE(home_.FilesUnderHome().isEmpty())
            << home_.FilesUnderHome().join(u' ').toStdString();
      }
    }
  }
}

// Each member is capped by what it is: a menu entry of a few lines, icons that are PNG pictures of
// the size their names give. Nothing of a refused package stays in the home.
TEST_F(InstallerTest, EachMemberIsBoundedByWhatItIs) {
  // Changes one member of a good package and leaves the rest valid, so that member alone can cause
  // the refusal. Index 1 is the menu entry, 2 the 16 pixel icon and 3 the 32 pixel icon.
  const auto with = [](int index, const QByteArray& data) {
    auto members = GoodPackageMembers();
    members[static_cast<std::size_t>(index)].data = data;
    return BuildCabinet(members);
  };
  QByteArray blankLines = GoodPackageMembers()[1].data;
  // The blank lines alone fill 64 KB, so the text before them takes the entry over the limit. It
  // is still a well-formed entry, which leaves size as the only ground for refusal.
  blankLines += QByteArray(64 * 1024, '\n');
  QByteArray declaringProgram = BuildCabinet(GoodPackageMembers());
  // Only the size stated for member 0, the program, is changed to one byte over 64 MB; the cabinet
  // itself stays small.
  DeclareMemberSize(declaringProgram, 0, 64 * 1024 * 1024 + 1);
  const struct {
    const char* name;
    QByteArray package;
    const char* expected;
  } cases[] = {
      {"MenuEntryOfBlankLines", with(1, blankLines), "\"vornik.desktop\" is larger than 64 KB"},
      {"IconOfAnotherSize", with(3, IconPng(256)),
       "the icon \"vornik-32.png\" is 256\u00D7256 pixels, not 32\u00D732"},
      {"IconNotAPng", with(2, "GIF89a not a png at all"), "\"vornik-16.png\" is not a PNG picture"},
      {"IconTooLarge", with(2, IconPng(16, QByteArray(128 * 1024, 'x'))),
       "\"vornik-16.png\" is larger than"},
      {"ProgramSaysItIsTooLarge", declaringProgram, "\"vornik\" is larger than 64 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutPackage({});
    WriteFile(home_.PackageFile(), c.package);
    const QString message = ErrorInstalling();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
    EXPECT_TRUE(home_.FilesUnderHome().isEmpty())
        << home_.FilesUnderHome().join(u' ').toStdString();
  }
}

// The delivery's own description file and the cabinet gcab made (compressed) from the built game.
TEST_F(InstallerTest, TheBuiltDeliveryInstallsTheBuiltGame) {
  const InstallLocations where = Where();
  const QString name = InstallFromDescription(QStringLiteral(DELIVERY_DIR "/Vornik.ini"), where);
  EXPECT_FALSE(name.isEmpty());
  EXPECT_EQ(home_.FilesUnderHome(), BuiltDeliveryFiles());
  EXPECT_EQ(ReadFile(where.programFile), ReadFile(QStringLiteral(GAME_PROGRAM)));
  EXPECT_TRUE(QFileInfo(where.programFile).isExecutable());
  int icons = 0;
  for (const int size : kIconSizes) {
    const QString source = QStringLiteral(GAME_ICON_DIR "/vornik-%1.png").arg(size);
    // Sizes without a source picture are skipped, so a wrong GAME_ICON_DIR would compare nothing.
    // The count checked after the loop keeps that from passing.
    if (!QFile::exists(source)) continue;
    EXPECT_EQ(ReadFile(where.IconFile(size)), ReadFile(source));
    ++icons;
  }
  EXPECT_GT(icons, 0);
  const QByteArray entry = ReadFile(where.DesktopEntryFile());
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
  EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(where.programFile) + "\"\n"))
      << entry.toStdString();
  EXPECT_TRUE(entry.contains("\nIcon=org.vornik.Vornik\n")) << entry.toStdString();
}

// An earlier version's menu entry and icons ("vornik") go when they are provably its own.
TEST_F(InstallerTest, FilesUnderTheFormerNamesGoWhenTheyAreOurs) {
  PutPackage(GoodPackageMembers());
  const InstallLocations where = Where();
  const QString entry = where.applicationsDir + QStringLiteral("/vornik.desktop");
  const QString icon16 = where.hicolorIconsDir + QStringLiteral("/16x16/apps/vornik.png");
  const QString icon32 = where.hicolorIconsDir + QStringLiteral("/32x32/apps/vornik.png");
  // Built by the function whose output goes into an entry, so it names exactly the program this
  // installation owns.
  const QByteArray ourExec = "Exec=" + DesktopExecArgument(where.programFile).toUtf8();
  const struct {
    const char* name;
    QByteArray exec;
    QByteArray icon32;
    // The 16 pixel icon is expected to share the entry's fate. The 32 pixel one has its own flag
    // because an icon goes only if the entry is ours and its bytes are unchanged: "my icon" stays
    // although the entry goes, and in the last case an untouched icon stays because the entry
    // starts another program.
    bool entryGoes;
    bool icon32Goes;
  } cases[] = {
      {"Ours", ourExec, IconPng(32), true, true},
      {"IconEdited", ourExec, "my icon", true, false},
      {"AnotherProgramsEntry", "Exec=/opt/vornik/bin/vornik", IconPng(32), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since the installation before may have removed these files.
    WriteFile(entry, "[Desktop Entry]\nName=Vornik\n" + c.exec + "\nIcon=vornik\n");
    WriteFile(icon16, IconPng(16));
    WriteFile(icon32, c.icon32);
    InstallFromDescription(home_.DescriptionFile(), where);
    EXPECT_EQ(QFile::exists(entry), !c.entryGoes);
    EXPECT_EQ(QFile::exists(icon16), !c.entryGoes);
    EXPECT_EQ(QFile::exists(icon32), !c.icon32Goes);
    // Whatever happens to the old names, the icon under the new name must be in place.
    EXPECT_EQ(ReadFile(where.IconFile(32)), IconPng(32));
  }
}

// The description file delivery/README.md shows, with the built package beside it.
TEST_F(InstallerTest, TheDocumentedExampleInstalls) {
  const QByteArray readme = ReadFile(QStringLiteral(DELIVERY_SOURCE_DIR "/README.md"));
  const qsizetype start = readme.indexOf("```ini\n");
  ASSERT_GE(start, 0) << "no INI example in the README";
  // The opening fence "```ini\n" is 7 bytes long. With start at 100 the INI text begins at 107,
  // and a closing fence at 150 gives 150 - 100 - 7 = 43 bytes.
  const qsizetype end = readme.indexOf("```", start + 7);
  ASSERT_GT(end, start);
  WriteFile(home_.DescriptionFile(), readme.mid(start + 7, end - start - 7));
  WriteFile(home_.PackageFile(), ReadFile(QStringLiteral(DELIVERY_DIR "/Vornik.cab")));
  const QString name = InstallFromDescription(home_.DescriptionFile(), Where());
  EXPECT_EQ(home_.FilesUnderHome(), BuiltDeliveryFiles());
  // A semicolon here would mean that a comment in the INI example was read as part of the name.
  EXPECT_FALSE(name.contains(u';')) << name.toStdString();
}

TEST_F(InstallerTest, LocationsFollowTheEnvironment) {
  // Stays in force for both loops below, so each fallback is worked out from /home/ann.
  ScopedEnvironmentVariable home("HOME", "/home/ann");
  const struct {
    const char* dataHome;  // nullptr: unset
    const char* expectedDataHome;
  } cases[] = {
      {nullptr, "/home/ann/.local/share"},
      {"", "/home/ann/.local/share"},
      {"relative/share", "/home/ann/.local/share"},
      {"/data/ann", "/data/ann"},
  };
  // Unset, empty and relative values all fall back to the folder under HOME; only an absolute path
  // is taken. The program's path ignores XDG_DATA_HOME altogether.
  for (const auto& c : cases) {
    ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
    const InstallLocations where = InstallLocations::ForCurrentUser();
    const QString expected = QString::fromUtf8(c.expectedDataHome);
    EXPECT_EQ(where.programFile, QStringLiteral("/home/ann/.local/bin/vornik"));
    EXPECT_EQ(where.DesktopEntryFile(),
              expected + QStringLiteral("/applications/org.vornik.Vornik.desktop"));
    EXPECT_EQ(where.IconFile(16),
              expected + QStringLiteral("/icons/hicolor/16x16/apps/org.vornik.Vornik.png"));
  }
  // The same values serve for XDG_STATE_HOME, with the fallback's ending swapped to
  // ".local/state". "/data/ann" contains no ".local/share", so the replacement leaves it alone and
  // the record is expected at /data/ann/vornik-setup/installed.
  for (const auto& c : cases) {
    ScopedEnvironmentVariable stateHome("XDG_STATE_HOME", c.dataHome);
    const QString expected =
        QString::fromUtf8(c.expectedDataHome)
            .replace(QStringLiteral(".local/share"), QStringLiteral(".local/state"));
    EXPECT_EQ(InstallLocations::ForCurrentUser().ManifestFile(),
              expected + QStringLiteral("/vornik-setup/installed"));
  }
}

}  // namespace
