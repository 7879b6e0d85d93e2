// Theme rewards: which level writes which file, and files replaced whole.

#include "rules/theme_rewards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/files/resources.h"

namespace {

struct RewardCase {
  std::int32_t level;
  DWORD id;  // 0: none
  const char16_t* file;
};

// The cases without a reward include 0, 30 and -5, which are multiples of five outside the range,
// so divisibility alone cannot pass.
TEST(ThemeRewardsTest, EveryFifthLevelUpToTwentyFiveHasItsTheme) {
  const RewardCase cases[] = {
      {5, 160, u"Vornik - Abstract Body.tsk"},
      {10, 161, u"Vornik - Corvish.tsk"},
      {15, 162, u"Vornik - Tellaro Sunflowers.tsk"},
      {20, 163, u"Vornik - Malvane.tsk"},
      {25, 164, u"Vornik - Pellimor.tsk"},
      {0, 0, nullptr},
      {1, 0, nullptr},
      {7, 0, nullptr},
      {30, 0, nullptr},
      {-5, 0, nullptr},
  };
  for (const RewardCase& c : cases) {
    auto reward = ThemeRewardFor(c.level);
    ASSERT_EQ(reward.has_value(), c.id != 0) << c.level;
    // Levels without a reward end here, before the empty optional would be dereferenced.
    if (!reward) continue;
    EXPECT_EQ(reward->resourceId, c.id);
    EXPECT_EQ(std::u16string(reward->fileName), c.file);
  }
}

// The process number in the folder's name keeps test processes that run at the same time apart.
class ThemeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vornik-theme-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // A file that cannot be opened reads as empty, so callers compare the size or content rather
  // than expect an error.
  std::vector<char> Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path folder_;
};

TEST_F(ThemeFileTest, WritesTheResourceExactlyAndReplacesALongerFile) {
  auto resource = FindResourceBytes(GetModuleHandleW(nullptr), 161, u"THEMES");
  ASSERT_FALSE(resource.empty());
  std::filesystem::path target = folder_ / "Vornik - Corvish.tsk";
  // The old file is 5000 bytes longer than the resource. Writing over it without cutting it off
  // would leave a tail of x, which the size check would catch.
  std::ofstream(target) << std::string(resource.size() + 5000, 'x');
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(WriteResourceToFile(GetModuleHandleW(nullptr), 161, target));
    std::vector<char> written = Read(target);
    ASSERT_EQ(written.size(), resource.size());
    EXPECT_EQ(0, std::memcmp(written.data(), resource.data(), resource.size()));
  }
  // One entry in the folder means that no temporary file was left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// The three failures are a missing resource, a missing parent folder, and a target name already
// taken by a folder, which a file cannot replace.
TEST_F(ThemeFileTest, FailuresLeaveTheOldFileAndNoTemporaryBehind) {
  std::filesystem::path target = folder_ / "theme.tsk";
  std::ofstream(target) << "old";
  EXPECT_FALSE(WriteResourceToFile(GetModuleHandleW(nullptr), 999, target));  // no resource
  EXPECT_FALSE(WriteResourceToFile(GetModuleHandleW(nullptr), 160, folder_ / "missing" / "t.tsk"));
  std::filesystem::create_directories(folder_ / "a folder.tsk");
  EXPECT_FALSE(WriteResourceToFile(GetModuleHandleW(nullptr), 160, folder_ / "a folder.tsk"));
  EXPECT_EQ(Read(target), (std::vector<char>{'o', 'l', 'd'}));
  // The two entries are theme.tsk and the folder made above, so neither failure in this folder
  // left a temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
}

}  // namespace
