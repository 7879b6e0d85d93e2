// The keyboard alone in the desktop's own window on a real X server: keys typed with xdotool
// reach the window, SDL, the desktop's input and the game as a player's would. With menu keys a
// whole session is played and recorded and the runner plays it to the same end; without them
// the same keys leave every panel as it was. Runs only under desktop_keys_test.sh, which starts
// the X server (VORNIK_X_SESSION_TEST=1); elsewhere it is skipped.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/bot_player.h"
#include "game/vornik_config.h"
#include "record/held_clock.h"
#include "record/recording_writer.h"
#include "record/tests/replay_run.h"
#include "record/tests/session_driver.h"
#include "replay/script.h"
#include "shell/settings_table.h"

namespace {

bool TopIs(const GameSnapshot& s, PanelKind kind) {
  return !s.panels.empty() && s.panels.back().kind == static_cast<DWORD>(kind);
}

bool Playing(const GameSnapshot& s) {
  return s.gameRunning && s.panels.empty();
}

// The window opens at 3x on the server's 1280x1024 screen: a display point's middle.
std::string At(LONG x, LONG y) {
  return std::to_string(x * 3 + 1) + ' ' + std::to_string(y * 3 + 1);
}

class DesktopKeysSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* asked = std::getenv("VORNIK_X_SESSION_TEST");
    if (asked == nullptr || std::string(asked) != "1")
      GTEST_SKIP() << "needs the X server of desktop_keys_test.sh";
    folder_ = std::filesystem::temp_directory_path() /
              ("vornik-desktop-keys-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"device", "runtime", "replay"})
      std::filesystem::create_directories(folder_ / sub);
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
    setenv("VORNIK_DEVICE_DIR", (folder_ / "device").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
    unsetenv("VORNIK_HEADLESS");
    ClearMessageQueue();
    settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::kNoSavedLevel);
    settingsTable.SetInt(SettingSlot::HighScore, 0);
    settingsTable.SetFlag(SettingSlot::SoundOff, 0);
  }
  void TearDown() override {
    if (folder_.empty()) return;
    UnregisterClassW(u"Vornik WndCls", GetModuleHandleW(nullptr));
    UseClock(nullptr);
    UseRandomSeed(0);
    std::filesystem::remove_all(folder_);
  }

  // One xdotool run; its words in order, so its keys and clicks arrive in that order.
  bool Xdo(const std::string& words) {
    const std::string command = "xdotool " + words + " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) return true;
    ADD_FAILURE() << "failed: " << command;
    return false;
  }
  // The game's window, found and given the keyboard.
  bool Focus() {
    if (!Xdo("search --sync --name '^Vornik$' windowfocus --sync")) return false;
    window_ = "$(xdotool search --name '^Vornik$' | head -n 1)";
    return true;
  }
  bool Click(LONG x, LONG y) {
    return Xdo("mousemove --window " + window_ + ' ' + At(x, y) + " click 1");
  }
  bool Keys(const std::string& names) { return Xdo("key --delay 20 " + names); }

  // Steers with the arrow keys, as the bot would, until `done`.
  bool Play(SessionDriver& d, const char* what,
            const std::function<bool(const GameSnapshot&)>& done) {
    BotPlayer bot;
    static const char* const kArrows[4] = {"Up", "Right", "Down", "Left"};
    return d.WaitFor(what, [&](const GameSnapshot& s) {
      if (done(s)) return true;
      const BotMove move = bot.Next(s, s.difficulty);
      if (move.kind == BotMove::Kind::Steer) Keys(kArrows[move.direction]);
      if (TopIs(s, PanelKind::Message)) Keys("Escape");
      return false;
    });
  }

  ReplayOutcome Replay(const std::filesystem::path& script) {
    return RunReplay(folder_ / "replay", script);
  }

  // Records a session with `menuKeys`, driven by `drive` on a second thread.
  void Record(bool menuKeys, const std::function<void(SessionDriver&, RecordingGame&)>& drive) {
    path_ = folder_ / (menuKeys ? "menu-keys.txt" : "plain.txt");
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path_, error)) << error;
    HeldClock clock;
    UseClock(&clock);
    UseRandomSeed(9001);
    std::string finalState;
    bool failed = false;
    {
      RecordingGame game(VornikShellConfig(), clock, writer);
      game.UseMenuKeys(menuKeys);
      game.WriteStart(9001);
      std::thread player([&] {
        SessionDriver driver(game);
        if (driver.WaitForFirstFrame() && Focus()) drive(driver, game);
        failed = driver.Failed() || ::testing::Test::HasFailure();
        if (!failed)
          driver.WaitWithoutFrames("the game's end", [&] { return game.QuitRequested(); });
        game.RequestQuit();
      });
      EXPECT_EQ(game.Run(), S_OK);
      game.RequestQuit();
      player.join();
      finalState = game.FinalState();
    }
    UseClock(nullptr);
    ASSERT_TRUE(writer.Finish(std::string(kFinalStatePrefix) + finalState, error)) << error;
    ASSERT_FALSE(failed);
  }

  std::filesystem::path folder_, path_;
  std::string window_;
};

TEST_F(DesktopKeysSession, WithMenuKeysAWholeSessionByTheKeyboardAloneReplaysAlike) {
  Record(true, [&](SessionDriver& d, RecordingGame& game) {
    Keys("c");  // any key ends the title
    if (!d.WaitFor("the main menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
    Keys("Return");  // New Game
    if (!d.WaitFor("the difficulty choice",
                   [](auto& s) { return TopIs(s, PanelKind::DifficultyChoice); }))
      return;
    Keys("Escape s Return");  // no way back; S is down: Normal
    if (!d.WaitFor("a game at Normal", [](auto& s) { return Playing(s) && s.difficulty == 1; }))
      return;
    if (!Play(d, "an apple", [](auto& s) { return Playing(s) && s.score > 0; })) return;
    const std::int32_t level = game.Snapshot().level;
    Keys("Escape Down Down space");  // the menu, Save Game
    if (!d.WaitFor("the save", [&](auto& s) { return Playing(s) && s.savedLevel == level; }))
      return;
    const char* sideways[4] = {"Right", "Down", "Left", "Up"};
    if (!d.WaitFor("a crash", [&](auto& s) {
          if (Playing(s)) Keys(sideways[s.direction]);
          return TopIs(s, PanelKind::Message);
        }))
      return;
    Keys("Escape");  // OK
    if (!d.WaitFor("the game after the crash", Playing)) return;
    Keys("Escape Up Return");  // the menu, round to Quit Game
  });
  const auto replayed = Replay(path_);
  EXPECT_EQ(replayed.status, 0) << replayed.output;
}

// Each panel gets the keys that would act with menu keys; a click then shows where things are.
TEST_F(DesktopKeysSession, WithoutMenuKeysTheSameKeysLeaveEveryPanelAsItWas) {
  Record(false, [&](SessionDriver& d, RecordingGame& game) {
    if (!d.WaitFor("the main menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
    // With menu keys: Quit Game. The click on New Game finds the menu as it was.
    if (!Keys("Down Down Return space Escape BackSpace") || !Click(120, 55)) return;
    if (!d.WaitFor("the difficulty choice",
                   [](auto& s) { return TopIs(s, PanelKind::DifficultyChoice); }))
      return;
    // With menu keys: Are you crazy. The click on Easy starts an easy game.
    if (!Keys("Up Return Escape") || !Click(120, 90)) return;
    if (!d.WaitFor("a game", Playing)) return;
    EXPECT_EQ(game.Snapshot().difficulty, 0);
    // The menu key opens the menu, as always; then, with menu keys, Save Game and Resume. The
    // click on Quit Game finds the menu still open.
    Keys("Escape");
    if (!d.WaitFor("the menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
    Keys("Down Down Return Escape");
    Click(120, 255);
  });
  EXPECT_EQ(settingsTable.GetSavedLevel(), -1);
  const auto replayed = Replay(path_);
  EXPECT_EQ(replayed.status, 0) << replayed.output;
}

}  // namespace
