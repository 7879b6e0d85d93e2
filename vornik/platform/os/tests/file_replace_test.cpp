// Replacing a file whole: permissions of new and replaced files, and failures that leave nothing.

#include "platform/os/files/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

#include "platform/os/tests/device_dir_fixture.h"

namespace {

// Checks ReplaceFileContents when it succeeds and when it fails. The parametrised test replaces a
// file, or creates one, under a chosen umask and compares text, mode and folder listing with its
// ModeCase row. The plain test makes the call fail twice and looks at errno and at what is left on
// disk.
struct ModeCase {
  const char* label;
  mode_t umask;
  std::optional<mode_t> existing;  // the mode of the file being replaced; nullopt: a new file
  mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.label;
}

class FileReplaceMode : public DeviceDirTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileReplaceMode, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
  const ModeCase& c = GetParam();
  ScopedUmask mask(c.umask);
  std::filesystem::path file = Folder() / "theme.txt";
  if (c.existing) {
    WriteText(file, "old");
    // The umask does not filter chmod, so the old file has exactly this mode even under 077.
    ASSERT_EQ(::chmod(file.c_str(), *c.existing), 0);
  }
  ASSERT_TRUE(ReplaceFileContents(file, "new"));
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(ModeOf(file), c.expected);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"theme.txt"});
}

// A new file gets 0666 less the umask's bits: 002 gives 0664. Each replaced row has a umask that
// would give a fresh file another mode: 0644 under 077 would become 0600.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileReplaceMode,
    ::testing::Values(ModeCase{"newWithUmask022", 022, std::nullopt, 0644},
                      ModeCase{"newWithUmask077", 077, std::nullopt, 0600},
                      ModeCase{"newWithUmask002", 002, std::nullopt, 0664},
                      ModeCase{"replaced0644", 077, 0644, 0644},
                      ModeCase{"replaced0600", 022, 0600, 0600},
                      ModeCase{"replaced0640", 022, 0640, 0640},
                      ModeCase{"replaced0755", 077, 0755, 0755}),
    [](const auto& info) { return std::string(info.param.label); });

using FileReplaceTest = DeviceDirTest;

TEST_F(FileReplaceTest, FailureNamesTheCauseAndLeavesNothing) {
  errno = 0;
  EXPECT_FALSE(ReplaceFileContents(Folder() / "missing-folder" / "file", "x"));
  EXPECT_EQ(errno, ENOENT);

  std::filesystem::path file = Folder() / "kept";
  WriteText(file, "old contents");
  std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
  {
    // Set only after the old file is written; the 28 new bytes exceed 4, so writing fails with
    // EFBIG.
    ScopedFileSizeLimit limit(4);
    errno = 0;
    EXPECT_FALSE(ReplaceFileContents(file, "new contents that do not fit"));
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(ReadText(file), "old contents");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept"});
}

}  // namespace
