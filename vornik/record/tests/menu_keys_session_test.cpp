// A session with menu keys played by keys alone through the window's messages, recorded with
// its frame thread running: title, New Game, a difficulty, play, the menu, Save Game, a lost
// life's box, Quit Game, with held keys repeating and the press a focus loss makes up. The
// recording says it was made with menu keys, and the runner plays it to the same end.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/vornik_config.h"
#include "platform/os/window/input_lparam.h"
#include "platform/os/window/keys.h"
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

class MenuKeysSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("vornik-menu-keys-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"device", "runtime", "replay"})
      std::filesystem::create_directories(folder_ / sub);
    setenv("VORNIK_DEVICE_DIR", (folder_ / "device").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
    setenv("VORNIK_HEADLESS", "1", 1);
    ClearMessageQueue();
    settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::kNoSavedLevel);
    settingsTable.SetInt(SettingSlot::HighScore, 0);
    settingsTable.SetFlag(SettingSlot::SoundOff, 0);
  }
  void TearDown() override {
    UnregisterClassW(u"Vornik WndCls", GetModuleHandleW(nullptr));
    UseClock(nullptr);
    UseRandomSeed(0);
    std::filesystem::remove_all(folder_);
  }

  // The runner's exit status and output on `script`, with `options` before it.
  ReplayOutcome Replay(const std::filesystem::path& script,
                       const std::string& options = "--check") {
    return RunReplay(folder_ / "replay", script, options);
  }

  std::filesystem::path folder_;
};

// As the desktop hands keys over: a press, its repeats while held, the release.
void Hold(RecordingGame& game, DWORD key, int repeats = 0) {
  PostMessageW(game.MainWindow(), WM_KEYDOWN, key, kKeyFirstPress);
  for (int i = 0; i < repeats; ++i) PostMessageW(game.MainWindow(), WM_KEYDOWN, key, kKeyRepeat);
  PostMessageW(game.MainWindow(), WM_KEYUP, key, kKeyRelease);
}

void Drive(SessionDriver& d, RecordingGame& game) {
  const GDKEYLIST& keys = d.Keys();
  if (!d.WaitForFirstFrame()) return;
  Hold(game, keys.vkC);  // any key ends the title
  if (!d.WaitFor("the main menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
  // Enter held on New Game: it opens the difficulty choice, and its repeats press nothing there.
  Hold(game, keys.vkA, 5);
  if (!d.WaitFor("the difficulty choice",
                 [](auto& s) { return TopIs(s, PanelKind::DifficultyChoice); }))
    return;
  Hold(game, keys.vkB);        // no way back
  Hold(game, keys.vkDown, 2);  // held: Easy, Normal, Hard, Are you crazy
  Hold(game, keys.vkUp);       // Hard
  Hold(game, keys.vkUp);       // Normal
  Hold(game, keys.vkA);
  if (!d.WaitFor("a new game at Normal",
                 [](auto& s) { return Playing(s) && s.difficulty == 1 && s.level == 1; }))
    return;
  auto confirm = [&](const GameSnapshot& s) {
    if (TopIs(s, PanelKind::Message) || TopIs(s, PanelKind::LevelComplete)) Hold(game, keys.vkB);
  };
  if (!d.Play("an apple", [&](auto& s) {
        confirm(s);
        return Playing(s) && s.score > 0;
      }))
    return;
  // The menu, and Save Game two buttons down.
  Hold(game, keys.vkB);
  if (!d.WaitFor("the game's menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
  // The window loses the keyboard while the menu is open: the made-up menu key resumes nothing.
  PostMessageW(game.MainWindow(), WM_KEYDOWN, kMenuKey, kKeyFirstPress | kKeyFromFocusLoss);
  PostMessageW(game.MainWindow(), WM_KEYUP, kMenuKey, kKeyRelease | kKeyFromFocusLoss);
  Hold(game, keys.vkDown);
  Hold(game, keys.vkRight);
  const GameSnapshot beforeSave = game.Snapshot();
  Hold(game, keys.vkA);
  if (!d.WaitFor("the save",
                 [&](auto& s) { return Playing(s) && s.savedLevel == beforeSave.level; }))
    return;
  // Straight on until a wall: the lost life's box, confirmed with Escape.
  const DWORD steering[4] = {keys.vkUp, keys.vkRight, keys.vkDown, keys.vkLeft};
  const DWORD sideways = steering[(game.Snapshot().direction + 1) % 4];
  if (!d.WaitFor("a crash", [&](auto& s) {
        if (Playing(s)) d.Key(sideways);
        return TopIs(s, PanelKind::Message);
      }))
    return;
  Hold(game, keys.vkB);
  if (!d.WaitFor("the game after the crash", Playing)) return;
  // Escape opens the menu and Escape resumes; then the menu again, round to Quit Game.
  Hold(game, keys.vkB);
  if (!d.WaitFor("the menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
  Hold(game, keys.vkB);
  if (!d.WaitFor("resumed", Playing)) return;
  Hold(game, keys.vkB);
  Hold(game, keys.vkUp);
  Hold(game, keys.vkA);
}

TEST_F(MenuKeysSessionTest, KeysAloneAreRecordedAndTheRunnerPlaysThemToTheSameEnd) {
  const std::filesystem::path path = folder_ / "session.txt";
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, error)) << error;
  HeldClock clock;
  UseClock(&clock);
  UseRandomSeed(8101);
  std::string finalState;
  bool driveFailed = false;
  bool quitByGame = false;
  {
    RecordingGame game(VornikShellConfig(), clock, writer);
    game.UseMenuKeys(true);
    game.WriteStart(8101);
    std::thread player([&] {
      SessionDriver driver(game);
      Drive(driver, game);
      quitByGame = !driver.Failed() &&
                   driver.WaitWithoutFrames("Quit Game", [&] { return game.QuitRequested(); });
      driveFailed = driver.Failed();
      game.RequestQuit();
    });
    EXPECT_EQ(game.Run(), S_OK);
    game.RequestQuit();
    player.join();
    finalState = game.FinalState();
  }
  UseClock(nullptr);
  ASSERT_TRUE(writer.Finish(std::string(kFinalStatePrefix) + finalState, error)) << error;
  ASSERT_FALSE(driveFailed);
  EXPECT_TRUE(quitByGame);

  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  const std::size_t secondLine = text.find('\n') + 1;
  EXPECT_EQ(text.substr(secondLine, text.find('\n', secondLine) - secondLine), kMenuKeysHeader);
  EXPECT_TRUE(RecordedWithMenuKeys(text));
  // Held keys went down again before they came up; the made-up press was left out.
  EXPECT_NE(text.find("\nkeydown a\nkeydown a\n"), std::string::npos);
  EXPECT_NE(text.find("\nkeydown down\nkeydown down\n"), std::string::npos);
  std::string inputs;  // the recorded inputs alone, without the frames between them
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("tick ") && !line.starts_with("#")) inputs += line + '\n';
  EXPECT_NE(inputs.find("\nkeydown menu\nkeyup menu\nkeydown down\nkeyup down\nkeydown right\n"),
            std::string::npos);

  const auto same = Replay(path);
  EXPECT_EQ(same.status, 0) << same.output;

  // Without its header line the same keys leave the panels alone, and the end differs.
  std::string without = text;
  without.erase(secondLine, kMenuKeysHeader.size() + 1);
  std::ofstream(folder_ / "without.txt", std::ios::binary) << without;
  const auto differs = Replay(folder_ / "without.txt");
  EXPECT_EQ(differs.status, 1) << differs.output;
  // ... unless the runner is told.
  const auto told = Replay(folder_ / "without.txt", "--check --menu-keys");
  EXPECT_EQ(told.status, 0) << told.output;
}

}  // namespace
