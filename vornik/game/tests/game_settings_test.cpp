// The game reads its persistent values when it is built and writes them back when it goes,
// also after a start-up that failed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "platform/os/files/resources.h"
#include "platform/os/window/window_hooks.h"
#include "shell/settings_table.h"

namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("vornik-game-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("VORNIK_DEVICE_DIR", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // the game opens the audio output at start
    SetMessageBoxHook(
        [this](HWND, const std::u16string& text, const std::u16string&, UINT) {
          shownText_ = text;
          return 1;
        });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::string RegistryText() {
    std::ifstream file(folder_ / "registry.reg");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  std::u16string shownText_;
};

TEST_F(GameSettingsTest, ReadsHighScoreAndSoundSwitchFromTheRegistry) {
  std::ofstream(folder_ / "registry.reg")
      << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
         "\"ikHS\"=dword:000004d2\n\"ikM\"=dword:00000001\n";
  Game game(ShellConfig{GetModuleHandleW(nullptr), u"Game Test", 30, 0, 1, 0, 166});
  EXPECT_EQ(game.HighScore(), 1234);
  EXPECT_TRUE(game.SoundOff());
}

TEST_F(GameSettingsTest, FailedStartStillWritesAllNineValues) {
  {
    Game game(ShellConfig{GetModuleHandleW(nullptr), nullptr, 30, 0, 1, 0, 166});
    EXPECT_EQ(game.Run(), E_FAIL);
  }
  EXPECT_EQ(shownText_, u"Invalid configuration.");
  std::string text = RegistryText();
  for (const char* name :
       {"ikNone", "ikSG", "ikS1", "ikS2", "ikHS", "ikS3", "ikM", "fkNone", "skNone"}) {
    EXPECT_NE(text.find(std::string("\"") + name + "\"="), std::string::npos) << name;
  }
  EXPECT_NE(text.find("\"ikSG\"=dword:00000320"), std::string::npos);  // no saved game
}

TEST_F(GameSettingsTest, SoundSwitchIsOnDiskWhileTheGameRuns) {
  Game game(ShellConfig{GetModuleHandleW(nullptr), u"Game Test", 30, 0, 1, 0, 166});
  game.SetSoundOff(true);
  EXPECT_NE(RegistryText().find("\"ikM\"=dword:00000001\n"), std::string::npos);
  game.SetSoundOff(false);
  EXPECT_NE(RegistryText().find("\"ikM\"=dword:00000000\n"), std::string::npos);
}

TEST_F(GameSettingsTest, SettingsAreOnDiskBeforeTheErrorBoxWaits) {
  std::string atTheBox;
  SetMessageBoxHook([&](HWND, const std::u16string&, const std::u16string&, UINT) {
    atTheBox = RegistryText();
    return 1;
  });
  {
    Game game(ShellConfig{GetModuleHandleW(nullptr), nullptr, 30, 0, 1, 0, 166});
    game.SetSoundOff(true);
    std::filesystem::remove(folder_ / "registry.reg");  // only the write before the box counts
    EXPECT_EQ(game.Run(), E_FAIL);
  }
  EXPECT_NE(atTheBox.find("\"ikM\"=dword:00000001\n"), std::string::npos) << atTheBox;
}

TEST_F(GameSettingsTest, CloseSignalWhileTheErrorBoxWaitsEndsWithTheFailuresStatus) {
  pid_t child = ::fork();
  if (child == 0) {
    SetMessageBoxHook([](HWND, const std::u16string&, const std::u16string&, UINT) {
      ::raise(SIGTERM);  // the player presses Ctrl+C while the box waits
      // A box waits for the player; this one waits up to 30 s for the signal to end the
      // process (ThreadSanitizer delivers a signal only at the process's next library call).
      for (int i = 0; i < 3000; ++i) ::usleep(10'000);
      return 1;
    });
    Game game(ShellConfig{GetModuleHandleW(nullptr), nullptr, 30, 0, 1, 0, 166});
    game.Run();
    ::_exit(0);  // the box was answered: the signal was swallowed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(E_FAIL & 0xFF));
}

TEST_F(GameSettingsTest, MissingPicturesEndStartUpWithTheirTextInTheErrorBox) {
  // A module that holds none of the game's resources.
  HINSTANCE foreign = reinterpret_cast<HINSTANCE>(0x10);
  std::vector<std::uint8_t> levels(1 + 576, 0);
  levels[0] = 1;
  {
    Game game(ShellConfig{foreign, u"Game Test", 30, 0, 1, 0, 166});
    ASSERT_TRUE(game.UseLevelSet(levels));
    EXPECT_LT(game.Run(), 0);
  }
  EXPECT_EQ(shownText_.rfind(u"Could not load the game's pictures.", 0), 0u)
      << std::string(shownText_.begin(), shownText_.end());
}

}  // namespace
