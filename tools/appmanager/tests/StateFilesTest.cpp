/*
 * Checks which journals, manifests and description files the application manager is willing to act
 * on. The tests plant a record or spoil one that an installation made, then either call the
 * reading and recovery functions directly or run the whole program on the same test home. A
 * refusal must leave the files in place and name its cause, so the tests look at both the message
 * and the disk. A record has to pass on several counts (owner, mode, file type, size, and the
 * paths it names), and each case is built to fail on one of them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "AppManagerProcess.h"
#include "CabBuilder.h"
#include "CommitJournal.h"
#include "DescriptionFile.h"
#include "Installer.h"
#include "Manifest.h"
#include "Recovery.h"
#include "TestHome.h"
#include "core/SetupError.h"

namespace {

// Returns the message of the ESetupError that the action throws, or an empty string if it throws
// nothing. An exception of another type passes through and fails the test.
QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ESetupError& error) {
    return error.Message();
  }
  return {};
}

unsigned ModeOf(const QString& path) {
  struct stat status {};
  // lstat looks at a link itself, not at what it leads to. The mask 07777 keeps the set-id and
  // sticky bits, so a comparison with 0700 also fails if one of those is set.
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
  return status.st_mode & 07777;
}

void ChangeMode(const QString& path, unsigned mode) {
  // chmod sets the mode exactly, whatever the umask. A failed ASSERT returns only from this
  // helper; the calling test goes on.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// A file of `size` bytes that takes no room on the disk.
void WriteSparseFile(const QString& path, qint64 size) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_TRUE(file.resize(size));
}

// Each test gets a fixture object of its own, and with it a fresh home folder. Cases inside one
// test share that folder, so their loops have to clean up after themselves.
class StateFilesTest : public testing::Test {
 protected:
  // Files are planted at these places and the program is then run on the same home, so they must
  // match the places the program works out for itself.
  InstallLocations Where() const {
    return InstallLocations::UnderHome(home_.Home(), home_.DataHome());
  }
  void Install() {
    WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
    InstallFromDescription(home_.DescriptionFile(), Where());
  }
  // A journal that asks for `target` to be removed, as a killed run would have left it.
  void PlantJournal(const QString& target) {
    // The folder must be 0700, since one that others may change is refused for that reason, and
    // the journal's paths would then not be what is tested.
    ASSERT_TRUE(QDir().mkpath(Where().stateDir));
    ChangeMode(Where().stateDir, 0700);
    // The middle field is empty because no new file is to take the target's place. Following the
    // journal therefore ends with the target gone.
    WriteJournal(Where().JournalFile(),
                 {CommitJournal::Direction::Forward,
                  {{target, {}, TemporaryNameBeside(target, QStringLiteral("old"))}}});
  }

  TestHome home_;
};

// A journal is followed only where an installation writes; whatever else it names stays.
TEST_F(StateFilesTest, AJournalNamesOnlyInstallPlaces) {
  const InstallLocations where = Where();
  // StepsOut begins with the path of the state folder but climbs out of it by "..", so comparing
  // beginnings is not enough. BesideTheProgram shows that the program's folder is shared with
  // others: only the program's own file in it may be touched. The two former files bear names an
  // installation may have left earlier, and they are still followed.
  const struct {
    const char* name;
    QString target;
    bool followed;
  } cases[] = {
      {"Outside", home_.Home() + QStringLiteral("/outside/thesis.pdf"), false},
      {"BesideTheProgram", home_.Home() + QStringLiteral("/.local/bin/other"), false},
      {"StepsOut", where.stateDir + QStringLiteral("/../../bin/other"), false},
      {"TheProgram", where.programFile, true},
      {"TheUninstaller", where.uninstallerFile, true},
      {"AFormerMenuEntry", where.applicationsDir + QStringLiteral("/vornik.desktop"), true},
      {"AFormerIcon", where.hicolorIconsDir + QStringLiteral("/64x64/apps/vornik.png"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.target, "precious");
    PlantJournal(c.target);
    const QString error = ErrorOf([&] { RecoverInterruptedWork(where); });
    // Target and journal share one fate: both go when the journal is followed, and both stay when
    // it is refused.
    EXPECT_EQ(QFile::exists(c.target), !c.followed);
    EXPECT_EQ(QFile::exists(where.JournalFile()), !c.followed);
    if (c.followed) {
      EXPECT_EQ(error, QString());
    } else {
      EXPECT_TRUE(error.contains(QStringLiteral("no installation makes"))) << error.toStdString();
      EXPECT_EQ(ReadFile(c.target), QByteArray("precious"));
      // A refused journal stays on disk, so it is cleared here before the next case.
      QFile::remove(where.JournalFile());
      QFile::remove(c.target);
    }
  }
}

// A journal's path is judged as the kernel resolves it: a step out through a link, or a folder of
// ours that is a link, is not followed; a base folder the user made a link is.
TEST_F(StateFilesTest, AJournalIsJudgedAsTheKernelResolvesItsPaths) {
  const InstallLocations where = Where();
  const QString outside = home_.Home() + QStringLiteral("/outside");
  // In the first case x leads to outside/sub. Tidied as text, bin/x/../vornik is bin/vornik, the
  // program's own file; the kernel enters outside/sub first, steps up, and arrives at
  // outside/vornik. Only the second reading shows that the journal points elsewhere.
  const struct {
    const char* name;
    QString link;     // made a link to `outside/sub` before the run
    QString target;   // what the journal names
    QString reached;  // the file the kernel finds at the target
    bool followed;
  } cases[] = {
      {"StepsOutThroughALink", home_.Home() + QStringLiteral("/.local/bin/x"),
       home_.Home() + QStringLiteral("/.local/bin/x/../vornik"),
       outside + QStringLiteral("/vornik"), false},
      {"OurFolderIsALink", where.applicationsDir, where.DesktopEntryFile(),
       outside + QStringLiteral("/sub/org.vornik.Vornik.desktop"), false},
      {"TheBaseFolderIsALink", home_.Home() + QStringLiteral("/.local/bin"), where.programFile,
       outside + QStringLiteral("/sub/vornik"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(c.link).path()));
    // A link cannot be made where a folder already stands. The first case makes .local/bin as the
    // parent of its link, and the third needs that very name.
    QDir(c.link).removeRecursively();  // a folder an earlier case made
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/sub"), c.link));
    // Written by its direct path, so the check afterwards does not depend on the link.
    WriteFile(c.reached, "precious");
    PlantJournal(c.target);
    const QString error = ErrorOf([&] { RecoverInterruptedWork(where); });
    EXPECT_EQ(QFile::exists(c.reached), !c.followed);
    EXPECT_EQ(QFile::exists(where.JournalFile()), !c.followed);
    if (!c.followed) {
      EXPECT_TRUE(error.contains(QStringLiteral("no installation makes"))) << error.toStdString();
      EXPECT_EQ(ReadFile(c.reached), QByteArray("precious"));
    } else {
      EXPECT_EQ(error, QString());
    }
    QFile::remove(where.JournalFile());
    // This removes the link only, not the folder it leads to; that one goes in the next step, and
    // each case makes it anew.
    QFile::remove(c.link);
    QDir(outside).removeRecursively();
  }
}

TEST_F(StateFilesTest, UninstallingWithAForeignJournalSaysSoInOneLine) {
  const QString thesis = home_.Home() + QStringLiteral("/outside/thesis.pdf");
  WriteFile(thesis, "three years of work");
  PlantJournal(thesis);
  const AppManagerRun run = RunAppManager(home_, {QStringLiteral("--uninstall")});
  EXPECT_EQ(run.status, 1);
  // One line break means one line of output: the refusal is reported once, with no further
  // messages after it.
  EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(thesis)) << run.err.toStdString();
  EXPECT_EQ(ReadFile(thesis), QByteArray("three years of work"));
}

// Whatever the umask, the folders of the records are the user's alone.
TEST_F(StateFilesTest, TheStateFolderIsMadeForTheUserAlone) {
  {
    // A child process inherits the umask, so the program runs with 000 and has to restrict the
    // modes by itself.
    const ScopedUmask open(0);
    WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
    const AppManagerRun run = RunAppManager(home_, {home_.DescriptionFile()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
  }
  EXPECT_EQ(ModeOf(Where().stateDir), 0700u);
  EXPECT_EQ(ModeOf(home_.Home() + QStringLiteral("/.local/state")), 0700u);
  // For the manifest only the write bits of group and others matter; being readable is allowed.
  EXPECT_EQ(ModeOf(Where().ManifestFile()) & 022, 0u);
  const AppManagerRun run = RunAppManager(home_, {QStringLiteral("--uninstall")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(home_.FilesUnderHome().isEmpty());
}

// Records that another user owns or may change are not acted on: nothing is removed.
TEST_F(StateFilesTest, RecordsOthersMayChangeAreRefused) {
  const bool root = ::geteuid() == 0;
  // Each case takes a sound installation and spoils one thing. The bits that count are 022: 0646
  // leaves 002 and 0664 leaves 020, so a write bit for either group or others is enough for a
  // refusal.
  const struct {
    const char* name;
    std::function<void(const InstallLocations&)> share;
    const char* expected;
    bool needsRoot;
  } cases[] = {
      {"FolderOthersMayWrite", [](const auto& where) { ChangeMode(where.stateDir, 0777); },
       "other users may change it", false},
      {"FolderGroupMayWrite", [](const auto& where) { ChangeMode(where.stateDir, 0770); },
       "other users may change it", false},
      {"ManifestOthersMayWrite", [](const auto& where) { ChangeMode(where.ManifestFile(), 0646); },
       "other users may change it", false},
      {"ManifestGroupMayWrite", [](const auto& where) { ChangeMode(where.ManifestFile(), 0664); },
       "other users may change it", false},
      {"JournalGroupMayWrite",
       [](const auto& where) {
         // The journal names the program's own file, an accepted place, so its mode of 0620 is the
         // only ground for refusing it.
         WriteJournal(where.JournalFile(),
                      {CommitJournal::Direction::Forward,
                       {{where.programFile,
                         TemporaryNameBeside(where.programFile, QStringLiteral("new")),
                         {}}}});
         ChangeMode(where.JournalFile(), 0620);
       },
       "other users may change it", false},
      {"FolderOfAnotherUser",
       [](const auto& where) {
         // The mode is left alone, so only the owner is wrong. The ASSERT leaves just this lambda.
         ASSERT_EQ(::chown(QFile::encodeName(where.stateDir).constData(), 65534, 65534), 0);
       },
       "belongs to another user", true},
      {"ManifestOfAnotherUser",
       [](const auto& where) {
         ASSERT_EQ(::chown(QFile::encodeName(where.ManifestFile()).constData(), 65534, 65534), 0);
       },
       "belongs to another user", true},
  };
  for (const auto& c : cases) {
    // Passes over the one case; GTEST_SKIP would end the whole test.
    if (c.needsRoot && !root) continue;  // only root can give a file away
    SCOPED_TRACE(c.name);
    // A home for each case, because the spoiled records keep the program from uninstalling and
    // clearing up.
    const TestHome home;
    const InstallLocations where = InstallLocations::UnderHome(home.Home(), home.DataHome());
    WriteFile(home.PackageFile(), BuildCabinet(GoodPackageMembers()));
    InstallFromDescription(home.DescriptionFile(), where);
    c.share(where);
    // Listed after the change, so that a journal the case itself added is not taken for a
    // difference.
    const QStringList installed = home.FilesUnderHome();
    const AppManagerRun run = RunAppManager(home, {QStringLiteral("--uninstall")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.expected))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_EQ(home.FilesUnderHome(), installed);
  }
}

// Not a regular file, or larger than its cap: refused unread, with a message that says so.
TEST_F(StateFilesTest, RecordsAndDescriptionsAreRegularFilesOfBoundedSize) {
  const InstallLocations where = Where();
  ASSERT_TRUE(QDir().mkpath(where.stateDir));
  // The readers are called directly here, each with the size limit that applies to its kind of
  // file.
  const struct {
    const char* name;
    QString path;
    qint64 cap;
    std::function<void()> read;
  } readers[] = {
      {"Journal", where.JournalFile(), kMaxStateFileBytes,
       [&] { ReadJournal(where.JournalFile()); }},
      {"Manifest", where.ManifestFile(), kMaxStateFileBytes,
       [&] { ReadManifest(where.ManifestFile()); }},
      {"Description", home_.DescriptionFile(), kMaxDescriptionFileBytes,
       [&] { ReadDescription(home_.DescriptionFile()); }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.name);
    QFile::remove(reader.path);
    // A device node would take root to make, so a link to /dev/null provides a file that is not a
    // regular one.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), reader.path));
    QString error = ErrorOf(reader.read);
    EXPECT_TRUE(error.contains(QStringLiteral("it is not a regular file"))) << error.toStdString();
    QFile::remove(reader.path);
    // One byte over the limit is the smallest size that must be refused.
    WriteSparseFile(reader.path, reader.cap + 1);
    error = ErrorOf(reader.read);
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();
    QFile::remove(reader.path);
  }
  // A description file of the largest size allowed is read.
  QByteArray description = kTestDescription;
  while (description.size() < kMaxDescriptionFileBytes) description += "; padding\r\n";
  // The loop adds 11 bytes at a time, so it overshoots by at most 10. The cut therefore leaves at
  // least the semicolon of the last line, which still reads as a comment.
  description.truncate(kMaxDescriptionFileBytes);
  WriteFile(home_.DescriptionFile(), description);
  EXPECT_EQ(ReadDescription(home_.DescriptionFile()).component, QStringLiteral("Vornik"));
}

// A FIFO in the place of a record or a description file holds nothing up.
TEST_F(StateFilesTest, AFifoIsRefusedAtOnce) {
  const InstallLocations where = Where();
  const QString fifoDescription = home_.DeliveryDir() + QStringLiteral("/fifo.ini");
  // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
  // does here. The whole program is run, under a time limit, so that a wait would fail the test
  // instead of hanging it.
  const struct {
    const char* name;
    QString fifo;
    QStringList arguments;
  } cases[] = {
      {"Journal", where.JournalFile(), {QStringLiteral("--uninstall")}},
      {"Manifest", where.ManifestFile(), {QStringLiteral("--uninstall")}},
      {"Description", fifoDescription, {fifoDescription}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir().mkpath(where.stateDir));
    // With the folder at 0700 and the FIFO at 0600, owner and mode are in order and only the file
    // type is wrong.
    ChangeMode(where.stateDir, 0700);
    ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
    const AppManagerRun run = RunAppManager(home_, c.arguments, {}, 20000);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not a regular file"))) << run.err.toStdString();
    // Left in place, the journal's FIFO could cause the refusal in the manifest's case as well,
    // with the same message.
    QFile::remove(c.fifo);
  }
}

}  // namespace
