#include "platform/os/files/device_folder.h"

#include <gtest/gtest.h>

#include "platform/os/tests/device_dir_fixture.h"

namespace {

struct FolderCase {
  const char* label;
  const char* deviceDir;
  const char* dataHome;
  const char* home;
  const char* expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.label;
}

class DeviceFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DeviceFolderTest, FollowsTheEnvironment) {
  const FolderCase& c = GetParam();
  ScopedEnvironment device("VORNIK_DEVICE_DIR", c.deviceDir);
  ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
  ScopedEnvironment home("HOME", c.home);
  EXPECT_EQ(DeviceFolder(), std::filesystem::path(c.expected));
  EXPECT_EQ(DeviceWindowsFolder(), std::filesystem::path(c.expected) / "Windows");
}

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
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(folder.string().ends_with("/.local/share/vornik/device")) << folder;
}

}  // namespace
