/*
 * Looks up the theme for a finished level and, as a separate call, copies a theme resource to a
 * path by way of ReplaceFileContents.
 */
#include "rules/theme_rewards.h"

#include <string_view>

#include "platform/os/files/file_replace.h"
#include "platform/os/files/resources.h"

namespace {

constexpr ThemeReward kRewards[] = {
    {160, u"Vornik - Abstract Body.tsk"},      {161, u"Vornik - Corvish.tsk"},
    {162, u"Vornik - Tellaro Sunflowers.tsk"}, {163, u"Vornik - Malvane.tsk"},
    {164, u"Vornik - Pellimor.tsk"},
};

}  // namespace

std::optional<ThemeReward> ThemeRewardFor(std::int32_t level) {
  // The range is checked as well because 0 and 30 are also multiples of five and would index
  // outside the table. Level 5 gives index 0 and level 25 index 4.
  if (level < 5 || level > 25 || level % 5 != 0) return std::nullopt;
  return kRewards[level / 5 - 1];
}

bool WriteResourceToFile(HINSTANCE instance, DWORD id, const std::filesystem::path& path) {
  auto bytes = FindResourceBytes(instance, id, u"THEMES");
  // Stopping here keeps a missing resource from replacing an existing file with an empty one.
  if (bytes.empty()) return false;
  return ReplaceFileContents(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
