#pragma once
// The four difficulties and the constants of scoring and lives.

#include <cstdint>

struct DifficultyRules {
  std::int32_t applesPerLevel;
  std::int32_t stepInterval;  // ms between steps at the start of a level
  std::int32_t appleTime;     // ms before the apple timer adds an apple
};

constexpr DifficultyRules kDifficulties[] = {
    {5, 150, 17000},   // Easy
    {7, 140, 16000},   // Normal
    {10, 140, 15000},  // Hard
    {10, 120, 12000},  // Are you crazy
};
constexpr std::int32_t kDifficultyCount = 4;

constexpr bool ValidDifficulty(std::int32_t d) {
  return d >= 0 && d < kDifficultyCount;
}

constexpr std::int32_t kPointsPerApple = 10;
constexpr std::int32_t kPointsPerLevel = 50;
constexpr std::int32_t kGrowthPerApple = 5;
constexpr std::int32_t kSpeedUpPerApple = 5;
constexpr std::int32_t kPointsPerExtraLife = 300;
constexpr std::int32_t kLivesAtStart = 2;

// Sounds of the game's events ("WAVE" resources).
constexpr std::uint32_t kLifeLostSound = 154;
constexpr std::uint32_t kAppleEatenSound = 155;
constexpr std::uint32_t kLevelCompleteSound = 159;
