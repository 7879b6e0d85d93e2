/*
 * Checks that a move of files cut short at any step can be brought to a whole state from its
 * journal, that damaged journals are refused, and which names count as temporary ones. The fixture
 * works on real files in a scratch folder: Prepare lays out the files and entries, and ApplySteps
 * plays the killed run by doing the first steps of the move and leaving the rest. ReadJournal and
 * CompleteJournal then act as the next run would, and the test compares the folder's complete
 * listing and the file contents.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "CabBuilder.h"
#include "CommitJournal.h"
#include "core/SetupError.h"

namespace {

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// Three targets: "a" replaced, "b" new, "c" removed.
class CommitJournalTest : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so no test works on the path of a
  // folder that was not made.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QString Journal() const { return PathOf("journal"); }

  std::vector<JournalEntry> Prepare() {
    WriteFile(PathOf("a"), "old a");
    WriteFile(PathOf("c"), "old c");
    // The fields are target, staged and backup. "b" has no backup because it does not exist yet,
    // and "c" has no staged file because it is to go.
    std::vector<JournalEntry> entries{
        {PathOf("a"), TemporaryNameBeside(PathOf("a"), QStringLiteral("new")),
         TemporaryNameBeside(PathOf("a"), QStringLiteral("old"))},
        {PathOf("b"), TemporaryNameBeside(PathOf("b"), QStringLiteral("new")), {}},
        {PathOf("c"), {}, TemporaryNameBeside(PathOf("c"), QStringLiteral("old"))},
    };
    WriteFile(entries[0].staged, "new a");
    WriteFile(entries[1].staged, "new b");
    return entries;
  }

  // The steps of a move in the order the program takes them; returns how many there are.
  static int ApplySteps(const std::vector<JournalEntry>& entries, int count) {
    // Counts every step, also those past `count` that are not carried out, so the result is the
    // full number. With a count of 2, "a" is linked and renamed, "b" and "c" stay untouched, and 5
    // is returned.
    int step = 0;
    for (const JournalEntry& entry : entries) {
      // An entry without a backup stops at the first condition and so uses up no step number for a
      // link.
      if (!entry.backup.isEmpty() && step++ < count) {
        EXPECT_EQ(::link(Native(entry.target), Native(entry.backup)), 0);
      }
      if (step++ < count) {
        if (entry.staged.isEmpty()) {
          EXPECT_EQ(::unlink(Native(entry.target)), 0);
        } else {
          EXPECT_EQ(std::rename(Native(entry.staged), Native(entry.target)), 0);
        }
      }
    }
    return step;
  }

  QStringList Files() const {
    // Temporary names start with a dot, so without Hidden a leftover would escape both the
    // comparison and the clearing between rounds.
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir dir_;
};

// Killed after any step of the move, the journal leads to the whole new state (forward) or,
// when the move was being undone, to the whole former one (backward).
TEST_F(CommitJournalTest, EveryInterruptedMoveEndsWhole) {
  const int steps = 5;  // a: link, rename; b: rename; c: link, unlink
  for (const auto direction :
       {CommitJournal::Direction::Forward, CommitJournal::Direction::Backward}) {
    // Both ends count: 0 is a run killed right after writing its journal, 5 one killed with all
    // steps done but the backups still there. That makes six rounds for each direction.
    for (int done = 0; done <= steps; ++done) {
      const bool forward = direction == CommitJournal::Direction::Forward;
      SCOPED_TRACE(testing::Message() << (forward ? "forward" : "backward") << " after " << done);
      // All rounds share one folder, so what the round before left has to go first.
      for (const QString& name : Files()) QFile::remove(dir_.filePath(name));
      const auto entries = Prepare();
      WriteJournal(Journal(), {CommitJournal::Direction::Forward, entries});
      // Ties the constant above to the steps the entries really need; if Prepare changes, the loop
      // would otherwise miss some cut-off points.
      ASSERT_EQ(ApplySteps(entries, done), steps);
      // Follows the order in StagedFiles: the move is recorded forward, and a rollback replaces
      // that record after some steps were taken.
      if (!forward) WriteJournal(Journal(), {direction, entries});

      const auto journal = ReadJournal(Journal());
      ASSERT_TRUE(journal.has_value());
      CompleteJournal(Journal(), *journal);
      if (forward) {
        // The exact listing also shows that the journal, the backups and the staged files are
        // gone.
        EXPECT_EQ(Files(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(ReadFile(PathOf("a")), QByteArray("new a"));
        EXPECT_EQ(ReadFile(PathOf("b")), QByteArray("new b"));
      } else {
        // "b" must be missing here, since it had no former file to go back to.
        EXPECT_EQ(Files(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        EXPECT_EQ(ReadFile(PathOf("a")), QByteArray("old a"));
        EXPECT_EQ(ReadFile(PathOf("c")), QByteArray("old c"));
      }
    }
  }
}

// A journal is acted on only when every name in it is one of this program's temporary names
// beside its target; otherwise nothing is touched.
TEST_F(CommitJournalTest, ForeignOrDamagedJournalsAreRefused) {
  WriteFile(PathOf("a"), "old a");
  // A well-formed temporary name in the wrong folder, so that the place alone is what has to be
  // refused.
  const QString other = PathOf("sub/.a.new-abc123");
  WriteFile(other, "elsewhere");
  const QByteArray a = Native(PathOf("a"));
  const QByteArray beside = Native(PathOf(".a.new-abc123"));
  // The good staged name, used by the cases below whose fault lies elsewhere: "Fields" has two
  // names instead of three, and "Cut" lacks just the final line break.
  const struct {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"NotBeside", "vornik-setup journal 1\nforward\n" + a + " " + Native(other) + " -\n"},
      {"NotOurName", "vornik-setup journal 1\nforward\n" + a + " " + Native(PathOf("x")) + " -\n"},
      {"RelativeTarget", "vornik-setup journal 1\nforward\na " + beside + " -\n"},
      {"StagedStepsOutAndBack", "vornik-setup journal 1\nforward\n" + a + " " +
                                    Native(PathOf("sub/../.a.new-abc123")) + " -\n"},
      {"NothingToDo", "vornik-setup journal 1\nforward\n" + a + " - -\n"},
      {"Header", "journal\nforward\n" + a + " " + beside + " -\n"},
      {"Direction", "vornik-setup journal 1\nsideways\n" + a + " " + beside + " -\n"},
      {"Fields", "vornik-setup journal 1\nforward\n" + a + " " + beside + "\n"},
      {"Cut", "vornik-setup journal 1\nforward\n" + a + " " + beside + " -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Journal(), c.text);
    EXPECT_THROW(ReadJournal(Journal()), ESetupError);
    EXPECT_EQ(ReadFile(PathOf("a")), QByteArray("old a"));
    EXPECT_EQ(ReadFile(other), QByteArray("elsewhere"));
  }
  // No journal at all is the normal state and gives an empty result, not an exception.
  QFile::remove(Journal());
  EXPECT_EQ(ReadJournal(Journal()), std::nullopt);
}

// The ending has to be six ASCII letters or digits: "abc12" has five and "abc1234" seven, while
// the last case has six characters but one of them is outside ASCII.
TEST(TemporaryNameTest, OnlyOurPatternBesideTheTarget) {
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {".vornik.new-aZ09xy", true},  {".vornik.old-ABCDEF", true},
      {".vornik.new-abc12", false},  {".vornik.new-abc1234", false},
      {".vornik.tmp-abc123", false}, {"vornik.new-abc123", false},
      {".vornik.new-abc-12", false}, {".vornikx.new-abc123", false},
      {".other.new-abc123", false},  {".vornik.new-abcd\u00E9f", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTemporaryNameOf(QString::fromUtf8(c.name), QStringLiteral("vornik")), c.ours)
        << c.name;
  }
  const QString made = TemporaryNameBeside(QStringLiteral("/x/y/vornik"), QStringLiteral("new"));
  EXPECT_TRUE(made.startsWith(QStringLiteral("/x/y/"))) << made.toStdString();
  // "/x/y/" is five characters long, so mid(5) leaves the bare file name.
  EXPECT_TRUE(IsTemporaryNameOf(made.mid(5), QStringLiteral("vornik"))) << made.toStdString();
}

}  // namespace
