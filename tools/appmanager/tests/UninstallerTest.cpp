/*
 * Tests the uninstaller by running real installations in a temporary home folder and comparing the
 * files listed there before and after. The fixture puts a package beside the home folder and
 * unrelated files inside it, then records the listing that an uninstall should lead back to. Tests
 * then alter an installed file, the package or the manifest between the steps. The manifest ties
 * the two halves together: the installation writes it, and the uninstall takes from it what to
 * remove and how to recognise an altered file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "CabBuilder.h"
#include "Installer.h"
#include "Manifest.h"
#include "TestHome.h"
#include "Uninstaller.h"
#include "core/SetupError.h"

namespace {

class UninstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
    // Files beside ours that the uninstall must leave alone.
    WriteFile(Where().applicationsDir + QStringLiteral("/other.desktop"), "other");
    WriteFile(home_.Home() + QStringLiteral("/.local/bin/other"), "other");
    // Taken after the unrelated files are written, so a comparison with it also shows that they
    // survived. The package lies outside the home folder and is not in the list.
    before_ = home_.FilesUnderHome();
  }
  InstallLocations Where() const {
    return InstallLocations::UnderHome(home_.Home(), home_.DataHome());
  }
  QString Install() { return InstallFromDescription(home_.DescriptionFile(), Where()); }

  TestHome home_;
  QStringList before_;
};

TEST_F(UninstallerTest, RemovesExactlyWhatWasInstalled) {
  Install();
  const UninstallResult result = UninstallForUser(Where());
  // The program, the menu entry and the icons of 16, 32 and 48 pixels. The manifest disappears as
  // well, as the listing below shows, but is not counted.
  EXPECT_EQ(result.removed.size(), 5);
  EXPECT_TRUE(result.changed.isEmpty());
  EXPECT_EQ(home_.FilesUnderHome(), before_);
  // With the first installation gone, the second call must throw. Catching the error by hand lets
  // the test check its message too, which EXPECT_THROW would not.
  try {
    UninstallForUser(Where());
    ADD_FAILURE() << "a second uninstall found something";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("Nothing is installed"))) << error.what();
  }
}

// The installation keeps its own uninstaller, lists it, and names it in the menu entry's action;
// the uninstall removes it with the rest.
TEST_F(UninstallerTest, KeepsAnUninstallerTheMenuEntryStarts) {
  const QString source = home_.Home() + QStringLiteral("/delivery-appmanager");
  WriteFile(source, "#!/bin/sh\n# the manager\n");
  // Recorded again because the source now lies in the home folder too: the uninstall must delete
  // the installed copy and leave the source.
  before_ = home_.FilesUnderHome();
  const InstallLocations where = Where();
  InstallFromDescription(home_.DescriptionFile(), where, {}, source);
  EXPECT_EQ(where.uninstallerFile, home_.Home() + QStringLiteral("/.local/lib/vornik-setup/appmanager"));
  EXPECT_EQ(ReadFile(where.uninstallerFile), ReadFile(source));
  EXPECT_TRUE(QFileInfo(where.uninstallerFile).isExecutable());
  const auto manifest = ReadManifest(where.ManifestFile());
  ASSERT_TRUE(manifest);
  // The uninstall goes by the manifest, so a copy that was not listed there would be left behind.
  EXPECT_TRUE(std::any_of(manifest->begin(), manifest->end(), [&](const ManifestEntry& entry) {
    return entry.path == where.uninstallerFile;
  }));
  const QByteArray entry = ReadFile(where.DesktopEntryFile());
  EXPECT_TRUE(entry.contains("\nActions=Uninstall;\n")) << entry.toStdString();
  EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(where.uninstallerFile) +
                             "\" --uninstall --confirm\n"))
      << entry.toStdString();

  const UninstallResult result = UninstallForUser(where);
  EXPECT_TRUE(result.removed.contains(where.uninstallerFile));
  EXPECT_TRUE(result.changed.isEmpty());
  // QDir::rmdir deletes only an empty folder, and its result is ignored, so this line works
  // whether or not the uninstall already removed the folder.
  QDir().rmdir(QFileInfo(where.uninstallerFile).absolutePath());
  EXPECT_EQ(home_.FilesUnderHome(), before_);
}

TEST_F(UninstallerTest, LeavesChangedFilesAndSaysWhich) {
  const InstallLocations where = Where();
  const struct {
    const char* name;
    std::function<void(const QString&)> change;
  } cases[] = {
      {"SameSize", [](const QString& path) { WriteFile(path, IconPng(32, "ICON32")); }},
      {"Longer", [](const QString& path) { WriteFile(path, IconPng(32, "icon32 edited")); }},
      {"Replaced by a link",
       [&](const QString& path) {
         // The old file has to go first, since QFile::link does not replace an existing one. The
         // link leads to another installed file, so the uninstall must not take it for the icon.
         QFile::remove(path);
         ASSERT_TRUE(QFile::link(where.programFile, path));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install();
    const QString changed = where.IconFile(32);
    c.change(changed);
    QFile::remove(where.IconFile(16));  // gone already: no complaint
    const UninstallResult result = UninstallForUser(where);
    EXPECT_EQ(result.changed, QStringList{changed});
    EXPECT_EQ(result.missing, QStringList{where.IconFile(16)});
    // Five installed files, less the changed icon and the one already missing.
    EXPECT_EQ(result.removed.size(), 3);
    QStringList expected = before_;
    expected << QDir(home_.Home()).relativeFilePath(changed);
    expected.sort();
    EXPECT_EQ(home_.FilesUnderHome(), expected);
    // The uninstall kept this file, so it is deleted here to bring the home folder back to before_
    // for the next case. For the link, this removes the link itself and not its target.
    QFile::remove(changed);
  }
}

// A manifest is believed only about the files an installation makes.
TEST_F(UninstallerTest, NeverRemovesFilesThatAreNotOurs) {
  const InstallLocations where = Where();
  const QString precious = home_.Home() + QStringLiteral("/.local/bin/other");
  Install();
  // The entry for the foreign file matches its real content, so only its path can be the reason to
  // refuse it. It is then reported as changed, while the program's entry beside it is still
  // honoured.
  WriteFile(where.ManifestFile(),
            ManifestText({ManifestEntryFor(precious, "other"),
                          ManifestEntryFor(where.programFile, ReadFile(where.programFile))}));
  const UninstallResult result = UninstallForUser(where);
  EXPECT_EQ(result.changed, QStringList{precious});
  EXPECT_EQ(result.removed, QStringList{where.programFile});
  EXPECT_EQ(ReadFile(precious), QByteArray("other"));
}

// An installation over one with more icons takes the icons it no longer has away, unless the
// user changed them.
TEST_F(UninstallerTest, ReinstallingRemovesIconsTheNewPackageLacks) {
  const InstallLocations where = Where();
  Install();
  WriteFile(where.IconFile(16), "my own icon");
  auto fewer = GoodPackageMembers();
  fewer.resize(3);  // program, entry, 16
  fewer.push_back({"vornik-24.png", IconPng(24)});
  WriteFile(home_.PackageFile(), BuildCabinet(fewer));
  Install();
  EXPECT_FALSE(QFile::exists(where.IconFile(32)));
  EXPECT_FALSE(QFile::exists(where.IconFile(48)));
  // The new package still has this size, so its icon replaces the user's edited one. Only the
  // sizes it lacks, 32 and 48, are taken away.
  EXPECT_EQ(ReadFile(where.IconFile(16)), IconPng(16));
  EXPECT_EQ(ReadFile(where.IconFile(24)), IconPng(24));
  UninstallForUser(where);
  EXPECT_EQ(home_.FilesUnderHome(), before_);
}

TEST_F(UninstallerTest, ADamagedManifestChangesNothing) {
  Install();
  const QStringList installed = home_.FilesUnderHome();
  // Three kinds of damage: a digest that is too short, an unknown first line, and a well-formed
  // digest followed by a path that is not absolute.
  for (const QByteArray& text :
       {QByteArray("vornik-setup manifest 1\nabc 3 /x\n"), QByteArray("something else\n"),
        QByteArray("vornik-setup manifest 1\n") + QByteArray(64, 'a') + " 3 relative/path\n"}) {
    WriteFile(Where().ManifestFile(), text);
    EXPECT_THROW(UninstallForUser(Where()), ESetupError) << text.toStdString();
    EXPECT_EQ(home_.FilesUnderHome(), installed);
  }
}

// The same line twice in the list of installed files says nothing more than once: neither the
// uninstallation nor a new installation stumbles over it.
TEST_F(UninstallerTest, ARepeatedManifestLineCountsOnce) {
  const InstallLocations where = Where();
  const struct {
    const char* name;
    std::function<QByteArray(const QByteArray&)> repeat;
  } cases[] = {
      {"OneLine", [](const QByteArray& text) { return text + text.split('\n').at(1) + '\n'; }},
      {"EveryLine", [](const QByteArray& text) { return text + text.mid(text.indexOf('\n') + 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install();
    WriteFile(where.ManifestFile(), c.repeat(ReadFile(where.ManifestFile())));
    EXPECT_NO_THROW(Install());
    // Repeated afresh, so that the uninstall meets a doubled list whatever the installation before
    // it wrote.
    WriteFile(where.ManifestFile(), c.repeat(ReadFile(where.ManifestFile())));
    const UninstallResult result = UninstallForUser(where);
    EXPECT_EQ(result.removed.size(), 5);
    EXPECT_EQ(home_.FilesUnderHome(), before_);
  }
  // One file listed with two contents is a contradiction, not a repetition.
  Install();
  const QByteArray text = ReadFile(where.ManifestFile());
  QByteArray other = text.split('\n').at(1);
  // Changes the first digit of the digest while keeping it valid hexadecimal: "3f..." becomes
  // "af...", and "a0..." becomes "b0...". The line still parses and names the same file, so the
  // contradiction alone must cause the error.
  other[0] = other[0] == 'a' ? 'b' : 'a';
  WriteFile(where.ManifestFile(), text + other + '\n');
  const QStringList installed = home_.FilesUnderHome();
  EXPECT_THROW(UninstallForUser(where), ESetupError);
  EXPECT_EQ(home_.FilesUnderHome(), installed);
}

}  // namespace
