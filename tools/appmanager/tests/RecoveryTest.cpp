/*
 * Checks what a new run does with the remains of a killed one, and that two runs cannot work on
 * the same place at once. The recovery tests lay out files by hand under a temporary home, call
 * RecoverInterruptedWork, and then compare both the returned note and the files on disk. The lock
 * tests hold one StateLock and try to take another; a refusal arrives as an ESetupError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CabBuilder.h"
#include "CommitJournal.h"
#include "Recovery.h"
#include "TestHome.h"
#include "core/SetupError.h"

namespace {

class RecoveryTest : public testing::Test {
 protected:
  InstallLocations Where() const {
    return InstallLocations::UnderHome(home_.Home(), home_.DataHome());
  }
  TestHome home_;
};

// What a killed run of any version left beside the targets is cleared; nothing else is touched.
TEST_F(RecoveryTest, RemovesOurTemporaryFilesAndKeepsEverythingElse) {
  const InstallLocations where = Where();
  const QString bin = home_.Home() + QStringLiteral("/.local/bin/");
  const QString icons = where.hicolorIconsDir + QStringLiteral("/48x48/apps/");
  const QString entry = where.DesktopEntryFile();
  WriteFile(bin + QStringLiteral("vornik"), "installed");
  WriteFile(entry, "entry");
  // The names that go have a leading dot, a known target name, `.new-` or `.old-`, and six letters
  // or digits. `.vornik.new-abc1234` stays because its ending has seven characters, and
  // `.other.new-abc123` because `other` is not a file of ours.
  const struct {
    QString path;
    bool removed;
  } cases[] = {
      {bin + QStringLiteral(".vornik.new-abc123"), true},
      {bin + QStringLiteral(".vornik.old-ABC123"), true},  // the target is there
      {icons + QStringLiteral(".org.vornik.Vornik.png.new-x1y2z3"), true},
      {where.stateDir + QStringLiteral("/.journal.new-q1w2e3"), true},
      {where.stateDir + QStringLiteral("/.installed.new-q1w2e3"), true},
      {where.applicationsDir + QStringLiteral("/.org.vornik.Vornik.desktop.new-aaaaaa"), true},
      {bin + QStringLiteral(".vornik.new-abc1234"), false},
      {bin + QStringLiteral(".other.new-abc123"), false},
      {bin + QStringLiteral("other"), false},
      {where.applicationsDir + QStringLiteral("/.other.desktop.new-aaaaaa"), false},
  };
  for (const auto& c : cases) WriteFile(c.path, "x");
  // An earlier version moved the former file aside first; when its target is missing, it is put
  // back rather than lost.
  const QString icon = icons + QStringLiteral("org.vornik.Vornik.png");
  // Not in the table, since it is renamed to the icon's own name instead of being removed. So the
  // note counts the table's six true rows and not this file.
  WriteFile(icons + QStringLiteral(".org.vornik.Vornik.png.old-k9k9k9"), "former icon");

  const QString note = RecoverInterruptedWork(where);
  EXPECT_TRUE(note.contains(QStringLiteral("6 temporary file(s)"))) << note.toStdString();
  for (const auto& c : cases) EXPECT_EQ(QFile::exists(c.path), !c.removed) << c.path.toStdString();
  EXPECT_EQ(ReadFile(icon), QByteArray("former icon"));
  EXPECT_EQ(ReadFile(bin + QStringLiteral("vornik")), QByteArray("installed"));
  EXPECT_EQ(ReadFile(entry), QByteArray("entry"));
  // A second pass finds nothing left to do and returns an empty note.
  EXPECT_EQ(RecoverInterruptedWork(where), QString());
}

TEST_F(RecoveryTest, FinishesARecordedMove) {
  const InstallLocations where = Where();
  WriteFile(where.programFile, "old");
  // The state of a run killed after writing its journal but before moving anything: the target
  // still holds "old" and the new content waits under the staged name.
  const JournalEntry entry{where.programFile,
                           TemporaryNameBeside(where.programFile, QStringLiteral("new")),
                           TemporaryNameBeside(where.programFile, QStringLiteral("old"))};
  WriteFile(entry.staged, "new");
  ASSERT_TRUE(QDir().mkpath(where.stateDir));
  WriteJournal(where.JournalFile(), {CommitJournal::Direction::Forward, {entry}});
  const QString note = RecoverInterruptedWork(where);
  EXPECT_TRUE(note.contains(QStringLiteral("was finished"))) << note.toStdString();
  EXPECT_EQ(ReadFile(where.programFile), QByteArray("new"));
  EXPECT_FALSE(QFile::exists(where.JournalFile()));
  // Hidden files are listed too, so a leftover with a leading dot would fail this.
  EXPECT_EQ(
      QDir(home_.Home() + QStringLiteral("/.local/bin")).entryList(QDir::Files | QDir::Hidden),
      QStringList{QStringLiteral("vornik")});
}

TEST_F(RecoveryTest, OneRunAtATime) {
  const InstallLocations where = Where();
  // Held in an optional so that reset() can release the lock in the middle of the test.
  std::optional<StateLock> first(where);
  try {
    StateLock second(where);
    ADD_FAILURE() << "a second lock was granted";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("Another run"))) << error.what();
  }
  first.reset();
  EXPECT_NO_THROW(StateLock again(where));
}

// Two runs that would change the same files exclude each other even with different state folders;
// runs for different places do not.
TEST_F(RecoveryTest, OneRunPerInstallPlaceWhateverItsStateFolder) {
  const QString stateA = home_.Home() + QStringLiteral("/state-a");
  const QString stateB = home_.Home() + QStringLiteral("/state-b");
  const StateLock first(InstallLocations::UnderHome(home_.Home(), home_.DataHome(), stateA));
  // OtherDataHomeSameProgram shares the program under the home folder, and OtherHomeSameDataHome
  // shares the data folder; one shared place is enough for a refusal.
  const struct {
    const char* name;
    InstallLocations where;
    bool excluded;
  } cases[] = {
      {"SameEverything", InstallLocations::UnderHome(home_.Home(), home_.DataHome(), stateA), true},
      {"OtherStateFolder", InstallLocations::UnderHome(home_.Home(), home_.DataHome(), stateB),
       true},
      {"OtherDataHomeSameProgram",
       InstallLocations::UnderHome(home_.Home(), home_.Home() + QStringLiteral("/data"), stateB),
       true},
      {"OtherHomeSameDataHome",
       InstallLocations::UnderHome(home_.Home() + QStringLiteral("/other"), home_.DataHome(),
                                   stateB),
       true},
      {"NothingShared",
       InstallLocations::UnderHome(home_.Home() + QStringLiteral("/other"),
                                   home_.Home() + QStringLiteral("/other/data"), stateB),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // A granted lock ends with this block, so it cannot cause the refusal of a later row;
      // `first` stays held throughout.
      const StateLock second(c.where);
      EXPECT_FALSE(c.excluded) << "a second lock was granted";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(c.excluded) << error.what();
      EXPECT_TRUE(error.Message().contains(QStringLiteral("Another run"))) << error.what();
    }
  }
}

}  // namespace
