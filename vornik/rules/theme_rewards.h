#pragma once
// Theme rewards: finishing levels 5, 10, 15, 20 and 25 writes a theme file into the device's
// Windows folder, copied unchanged from the program's "THEMES" resources.

#include <filesystem>
#include <optional>

#include "platform/os/types.h"

struct ThemeReward {
  DWORD resourceId;
  const char16_t* fileName;
};

// The reward for finishing `level`, if it has one.
std::optional<ThemeReward> ThemeRewardFor(std::int32_t level);

// Copies "THEMES" resource `id` into `path`: written beside it under a temporary name and renamed
// over it, so an old file is replaced whole or not at all. False, leaving nothing behind, when
// the resource is missing or the file cannot be written.
bool WriteResourceToFile(HINSTANCE instance, DWORD id, const std::filesystem::path& path);
