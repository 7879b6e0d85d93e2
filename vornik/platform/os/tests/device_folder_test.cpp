/*
 * Checks which device folder the environment selects and how missing folders on a path are
 * created. Both parts run tables of cases through one parameterised test each. Environment
 * variables and the umask are changed through scoped objects that restore them, so one case does
 * not affect the next, and the folder-making cases work inside a fresh temporary folder.
 */
#include "platform/os/files/device_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <system_error>
#include <utility>
#include <vector>

#include "platform/os/tests/device_dir_fixture.h"

namespace {

// A null variable is unset for the case, while "" is set but empty; the cases rely on that
// difference.
struct FolderCase {
  const char* label;
  const char* deviceDir;
  const char* dataHome;
  const char* home;
  const char* expected;
};

// GoogleTest finds this by argument lookup and prints the label; otherwise a failure would show
// the struct's raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.label;
}

class DeviceFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DeviceFolderTest, FollowsTheEnvironment) {
  const FolderCase& c = GetParam();
  // All three variables are set or removed in every case, so those of the account running the test
  // cannot leak in.
  ScopedEnvironment device("VORNIK_DEVICE_DIR", c.deviceDir);
  ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
  ScopedEnvironment home("HOME", c.home);
  EXPECT_EQ(DeviceFolder(), std::filesystem::path(c.expected));
  EXPECT_EQ(DeviceWindowsFolder(), std::filesystem::path(c.expected) / "Windows");
}

// The override is used as it is, while the other two get a suffix. An empty override falls through
// to /data/vornik/device, and the relative "rel" is passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFolderTest,
    ::testing::Values(FolderCase{"override", "/tmp/dev", "/data", "/home/u", "/tmp/dev"},
                      FolderCase{"emptyOverride", "", "/data", "/home/u", "/data/vornik/device"},
                      FolderCase{"dataHome", nullptr, "/data", "/home/u", "/data/vornik/device"},
                      FolderCase{"relativeDataHome", nullptr, "rel", "/home/u",
                                 "/home/u/.local/share/vornik/device"},
                      FolderCase{"homeOnly", nullptr, nullptr, "/home/u",
                                 "/home/u/.local/share/vornik/device"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DeviceFolderFallback, UsesThePasswordEntryWithoutHome) {
  ScopedEnvironment device("VORNIK_DEVICE_DIR", nullptr);
  ScopedEnvironment data("XDG_DATA_HOME", nullptr);
  ScopedEnvironment home("HOME", nullptr);
  std::filesystem::path folder = DeviceFolder();
  // The home folder depends on the account running the test, so only the path's form can be
  // checked.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(folder.string().ends_with("/.local/share/vornik/device")) << folder;
}

// Names are relative to the test's folder. Parents must come before their children in `before`,
// since each is created one level at a time.
struct PrivateFoldersCase {
  const char* label;
  std::vector<const char*> before;  // folders there already, 0755
  const char* make;
  std::vector<const char*> made;  // folders that must come out 0700
  std::errc error;                // std::errc{} when the call succeeds
  // Symbolic links there already (name, target), and folders that must not come out.
  std::vector<std::pair<const char*, const char*>> links = {};
  std::vector<const char*> notMade = {};
};

void PrintTo(const PrivateFoldersCase& c, std::ostream* os) {
  *os << c.label;
}

// The fixture already derives from testing::Test, so the parameter comes through the interface
// class, not TestWithParam.
class PrivateFolders : public DeviceDirTest,
                       public ::testing::WithParamInterface<PrivateFoldersCase> {};

TEST_P(PrivateFolders, AreMadeForTheUserAloneWhateverTheUmask) {
  const PrivateFoldersCase& c = GetParam();
  for (const char* name : c.before) {
    ASSERT_TRUE(std::filesystem::create_directory(Folder() / name));
    // Set explicitly, because the mode of a newly created folder depends on the umask.
    ASSERT_EQ(::chmod((Folder() / name).c_str(), 0755), 0);
  }
  // Link targets are relative to the link's own folder and need not exist, which the dangling case
  // uses.
  for (const auto& [name, target] : c.links)
    ASSERT_EQ(::symlink(target, (Folder() / name).c_str()), 0) << name;
  WriteText(Folder() / "plain-file", "x");
  // With a umask of 0 nothing is masked off, so 0700 can only come from the code under test.
  ScopedUmask open(0);
  // An empty errc is 0, so success and failure are compared the same way.
  EXPECT_EQ(MakePrivateFolders(Folder() / c.make).value(), static_cast<int>(c.error));
  for (const char* name : c.made) EXPECT_EQ(ModeOf(Folder() / name), 0700u) << name;
  // Folders that were there before keep 0755: only new ones are made private.
  for (const char* name : c.before) EXPECT_EQ(ModeOf(Folder() / name), 0755u) << name;
  for (const char* name : c.notMade) EXPECT_FALSE(std::filesystem::exists(Folder() / name)) << name;
  EXPECT_EQ(ReadText(Folder() / "plain-file"), "x");
}

// In "upFromALink", link leads to elsewhere/inner, so link/.. is elsewhere and dev belongs there;
// shortening the path as text would wrongly make dev at the top. In "upFromAMissingFolder", new
// has to be created before ".." can lead back out of it, so both folders appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolders,
    ::testing::Values(
        PrivateFoldersCase{"chain",
                           {},
                           "data/vornik/device",
                           {"data", "data/vornik", "data/vornik/device"},
                           std::errc{}},
        PrivateFoldersCase{
            "belowAnExistingOne", {"share"}, "share/vornik", {"share/vornik"}, std::errc{}},
        PrivateFoldersCase{"trailingSlash", {}, "a/b/", {"a", "a/b"}, std::errc{}},
        PrivateFoldersCase{"existingOneIsLeftAlone", {"device"}, "device", {}, std::errc{}},
        PrivateFoldersCase{"fileInTheWay", {}, "plain-file/device", {}, std::errc::not_a_directory},
        PrivateFoldersCase{"fileAtTheEnd", {}, "plain-file", {}, std::errc::not_a_directory},
        // As the kernel reads the path: ".." of the link is the folder above its target.
        PrivateFoldersCase{"upFromALink",
                           {"elsewhere", "elsewhere/inner"},
                           "link/../dev/Windows",
                           {"elsewhere/dev", "elsewhere/dev/Windows"},
                           std::errc{},
                           {{"link", "elsewhere/inner"}},
                           {"dev"}},
        PrivateFoldersCase{"throughADanglingLink",
                           {},
                           "gone/dev",
                           {},
                           std::errc::no_such_file_or_directory,
                           {{"gone", "nowhere"}},
                           {"nowhere"}},
        PrivateFoldersCase{"upFromAMissingFolder", {}, "new/../dev", {"new", "dev"}, std::errc{}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
