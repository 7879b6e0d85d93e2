#include "rules/theme_rewards.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/os/resources.h"

namespace {

constexpr ThemeReward kRewards[] = {
    {160, u"Vornik - Abstract Body.tsk"},      {161, u"Vornik - Corvish.tsk"},
    {162, u"Vornik - Tellaro Sunflowers.tsk"}, {163, u"Vornik - Malvane.tsk"},
    {164, u"Vornik - Pellimor.tsk"},
};

}  // namespace

std::optional<ThemeReward> ThemeRewardFor(std::int32_t level) {
  if (level < 5 || level > 25 || level % 5 != 0) return std::nullopt;
  return kRewards[level / 5 - 1];
}

bool WriteResourceToFile(HINSTANCE instance, DWORD id, const std::filesystem::path& path) {
  auto bytes = FindResourceBytes(instance, id, u"THEMES");
  if (bytes.empty()) return false;

  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = ::fsync(::fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}
