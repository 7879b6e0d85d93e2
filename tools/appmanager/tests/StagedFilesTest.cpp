/*
 * Exercises the two phases of StagedFiles on real files in a temporary folder: Stage and
 * StageRemoval prepare changes, and CommitAll carries them out together. Tests look at the targets
 * before the commit, after it, and after commits made to fail by tampering with files between the
 * two phases. Several keep the object in an inner block, because its destructor clears temporary
 * files and the folder has to be listed after that.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CabBuilder.h"
#include "StagedFiles.h"
#include "core/SetupError.h"

namespace {

constexpr QFileDevice::Permissions kPlain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class StagedFilesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  // Lists hidden files too, so a temporary file with a leading dot shows up as an extra name and
  // breaks the exact comparisons in the tests.
  QStringList AllFiles(const QString& folder) const {
    return QDir(PathOf(folder)).entryList(QDir::Files | QDir::Hidden);
  }
  QTemporaryDir dir_;
};

TEST_F(StagedFilesTest, NothingChangesUntilCommitAndAllChangesThen) {
  WriteFile(PathOf(QStringLiteral("a/existing")), "old");
  {
    StagedFiles files;
    files.Stage(PathOf(QStringLiteral("a/existing")), "new", kPlain);
    // Neither `b` nor `b/c` exists yet, and the test does not make them; StagedFiles has to.
    files.Stage(PathOf(QStringLiteral("b/c/fresh")), "fresh", kPlain | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("a/existing"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("b/c/fresh"))));
    // One staged file waits for each of the two targets; the commit empties the list.
    EXPECT_EQ(files.PendingFiles().size(), 2u);
    files.CommitAll();
    EXPECT_TRUE(files.PendingFiles().empty());
  }
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("a/existing"))), QByteArray("new"));
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("b/c/fresh"))), QByteArray("fresh"));
  // Permissions are asked for in Stage but checked on the final file, since the move must carry
  // them along.
  EXPECT_TRUE(QFile::permissions(PathOf(QStringLiteral("b/c/fresh"))) & QFileDevice::ExeOwner);
  EXPECT_EQ(AllFiles(QStringLiteral("a")), QStringList{QStringLiteral("existing")});
  EXPECT_EQ(AllFiles(QStringLiteral("b/c")), QStringList{QStringLiteral("fresh")});
}

TEST_F(StagedFilesTest, DroppedWithoutCommitLeavesNoTrace) {
  WriteFile(PathOf(QStringLiteral("existing")), "old");
  {
    StagedFiles files;
    files.Stage(PathOf(QStringLiteral("existing")), "new", kPlain);
    // Leaving the block without CommitAll runs the destructor, which has to clear both staged
    // files.
    files.Stage(PathOf(QStringLiteral("fresh")), "fresh", kPlain);
  }
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("existing"))), QByteArray("old"));
  EXPECT_EQ(AllFiles(QString()), QStringList{QStringLiteral("existing")});
}

TEST_F(StagedFilesTest, AFolderInTheWayIsRefusedWhileStaging) {
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("target"))));
  StagedFiles files;
  // The refusal comes from Stage, before a commit could have moved other files.
  EXPECT_THROW(files.Stage(PathOf(QStringLiteral("target")), "x", kPlain), ESetupError);
  EXPECT_TRUE(QDir(PathOf(QStringLiteral("target"))).exists());
}

// When a move fails part-way, the files already moved are put back as they were.
TEST_F(StagedFilesTest, AFailedMoveRestoresTheFormerFiles) {
  WriteFile(PathOf(QStringLiteral("first/existing")), "old");
  StagedFiles files;
  // The order matters: back() below must name the staged file of `second/last`, the target the
  // error is expected to mention.
  files.Stage(PathOf(QStringLiteral("first/existing")), "new", kPlain);
  files.Stage(PathOf(QStringLiteral("first/fresh")), "fresh", kPlain);
  files.Stage(PathOf(QStringLiteral("second/last")), "last", kPlain);
  // The last staged file vanishes before the move, so its move fails.
  ASSERT_TRUE(QFile::remove(files.PendingFiles().back()));
  try {
    files.CommitAll();
    ADD_FAILURE() << "the move did not fail";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(PathOf(QStringLiteral("second/last")))) << error.what();
  }
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("first/existing"))), QByteArray("old"));
  // `fresh` had no former content, so undoing its move means that the file is gone again.
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("first/fresh"))));
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("second/last"))));
}

TEST_F(StagedFilesTest, RollBackLeftoversAreRemovedWithTheObject) {
  WriteFile(PathOf(QStringLiteral("existing")), "old");
  {
    StagedFiles files;
    files.Stage(PathOf(QStringLiteral("existing")), "new", kPlain);
    files.Stage(PathOf(QStringLiteral("sub/last")), "last", kPlain);
    ASSERT_TRUE(QFile::remove(files.PendingFiles().back()));
    // The failed commit and the destructor together must leave nothing beside the targets, so the
    // folders are listed after the block.
    EXPECT_THROW(files.CommitAll(), ESetupError);
  }
  EXPECT_EQ(AllFiles(QString()), QStringList{QStringLiteral("existing")});
  EXPECT_TRUE(AllFiles(QStringLiteral("sub")).isEmpty());
}

// With a journal: replacements and removals go together, and the journal is gone afterwards.
TEST_F(StagedFilesTest, RemovalsAndReplacementsCommitTogether) {
  WriteFile(PathOf(QStringLiteral("a/replaced")), "old");
  WriteFile(PathOf(QStringLiteral("a/removed")), "old");
  WriteFile(PathOf(QStringLiteral("a/other")), "other");
  {
    StagedFiles files(PathOf(QStringLiteral("journal")));
    files.Stage(PathOf(QStringLiteral("a/replaced")), "new", kPlain);
    files.StageRemoval(PathOf(QStringLiteral("a/removed")));
    // Staging the removal of a file that does not exist is no error, neither here nor in
    // CommitAll.
    files.StageRemoval(PathOf(QStringLiteral("a/never-there")));
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("a/removed"))), QByteArray("old"));
    files.CommitAll();
  }
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("a/replaced"))), QByteArray("new"));
  EXPECT_EQ(AllFiles(QStringLiteral("a")),
            (QStringList{QStringLiteral("other"), QStringLiteral("replaced")}));
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("journal"))));
}

// A former file that cannot get its second name (here: it became a folder after staging) stops
// the move, and what was already replaced or removed comes back.
TEST_F(StagedFilesTest, AFormerFileThatCannotBeKeptAsideUndoesTheMove) {
  WriteFile(PathOf(QStringLiteral("first/existing")), "old");
  WriteFile(PathOf(QStringLiteral("first/removed")), "old removed");
  WriteFile(PathOf(QStringLiteral("second/last")), "old last");
  StagedFiles files(PathOf(QStringLiteral("journal")));
  files.Stage(PathOf(QStringLiteral("first/existing")), "new", kPlain);
  files.StageRemoval(PathOf(QStringLiteral("first/removed")));
  files.Stage(PathOf(QStringLiteral("first/fresh")), "fresh", kPlain);
  files.Stage(PathOf(QStringLiteral("second/last")), "last", kPlain);
  // Puts a folder in the place of the former file. Stage would have refused a folder, so the swap
  // has to wait until staging is done.
  ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("second/last"))));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("second/last/inside"))));
  try {
    files.CommitAll();
    ADD_FAILURE() << "the move did not fail";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("cannot be kept aside"))) << error.what();
  }
  // Both former names are back and `fresh` is gone. The object still exists here, so the failed
  // commit itself must have cleared the temporary files from this folder.
  EXPECT_EQ(AllFiles(QStringLiteral("first")),
            (QStringList{QStringLiteral("existing"), QStringLiteral("removed")}));
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("first/existing"))), QByteArray("old"));
  EXPECT_EQ(ReadFile(PathOf(QStringLiteral("first/removed"))), QByteArray("old removed"));
  EXPECT_TRUE(AllFiles(QStringLiteral("second")).isEmpty());
  EXPECT_TRUE(QDir(PathOf(QStringLiteral("second/last/inside"))).exists());
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("journal"))));
}

}  // namespace
