#pragma once
// A game built headless in a fresh device folder, driven on the test's thread with a virtual
// clock and the seeded random source, its pictures made without an open display.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/os/files/resources.h"
#include "platform/os/threads/clock.h"
#include "platform/os/window/window_hooks.h"
#include "shell/settings_table.h"

class VirtualClock : public Clock {
 public:
  DWORD Ticks() override { return now.load(); }
  void Sleep(DWORD ms) override { now += ms; }
  std::atomic<DWORD> now{7'000'000};
};

class RecordingListener : public GameEvents {
 public:
  void SoundPlayed(DWORD waveId) override { sounds.push_back(waveId); }
  void ThemeWritten(const std::u16string& fileName) override { themes.push_back(fileName); }
  std::vector<DWORD> sounds;
  std::vector<std::u16string> themes;
};

inline ShellConfig GameTestConfig() {
  return ShellConfig{GetModuleHandleW(nullptr), u"Game Test", 30, 0, 1, 0, 166};
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("vornik-game-core-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("VORNIK_DEVICE_DIR", folder_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // sounds play into nothing
    UseClock(&clock_);
    UseRandomSeed(1);
    // The settings table outlives every game; start each test from its defaults.
    settingsTable.SetFlag(SettingSlot::SoundOff, 0);
    settingsTable.SetInt(SettingSlot::HighScore, 0);
    settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::kNoSavedLevel);
    settingsTable.SetInt(SettingSlot::SavedDifficulty, 0);
  }
  void TearDown() override {
    UseRandomSeed(0);
    UseClock(nullptr);
    std::filesystem::remove_all(folder_);
  }
  // A game with its pictures and level set, as the replay runner makes one.
  std::unique_ptr<Game> MakeGame() {
    auto game = std::make_unique<Game>(GameTestConfig());
    EXPECT_EQ(game->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
    game->SetEventListener(&listener_);
    return game;
  }
  // Steps until a panel opens (or `limit` steps have gone by).
  void StepUntilPanel(Game& game, int limit = 100) {
    for (int i = 0; i < limit && !game.PanelShowing(); ++i) {
      clock_.now += 200;
      game.StepGame();
    }
  }

  std::filesystem::path folder_;
  VirtualClock clock_;
  CGapiDisplay display_;
  RecordingListener listener_;
};
