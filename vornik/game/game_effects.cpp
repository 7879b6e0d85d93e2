// Theme rewards written into the device's Windows folder.

#include <filesystem>

#include "game/game.h"
#include "platform/os/files/device_folder.h"
#include "platform/os/utf.h"
#include "rules/theme_rewards.h"

void Game::WriteThemeReward() {
  WriteThemeReward(rules_.Level());
}

void Game::WriteThemeReward(std::int32_t finishedLevel) {
  std::optional<ThemeReward> reward = ThemeRewardFor(finishedLevel);
  if (reward) WriteResourceToFile(reward->resourceId, reward->fileName);
}

void Game::WriteResourceToFile(DWORD themeId, const std::u16string& fileName) {
  std::filesystem::path folder = DeviceWindowsFolder();
  if (folder.empty()) return;
  MakePrivateFolders(folder);
  // Failures end silently: a reward the device cannot take is no reason to stop the game.
  if (!::WriteResourceToFile(instance_, themeId, folder / ToUtf8(fileName))) return;
  if (GameEvents* listener = listener_) listener->ThemeWritten(fileName);
}
