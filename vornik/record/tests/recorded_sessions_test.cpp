// Real sessions recorded through the game itself, headless, with its frame thread running and a
// second thread playing through the real key and stylus handlers; the runner must then play
// each recording to the same final state, and refuse a damaged one.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/vornik_config.h"
#include "platform/os/window/keys.h"
#include "record/held_clock.h"
#include "record/recording_writer.h"
#include "record/tests/replay_run.h"
#include "record/tests/session_driver.h"
#include "replay/script.h"
#include "shell/settings_table.h"

namespace {

struct SessionCase {
  const char* name;
  std::int32_t difficulty;
  bool newGame;  // start with New Game rather than loading the game saved on level 3
};

// Keeps the test's listed name free of the case's pointer bytes, which change from run to run.
void PrintTo(const SessionCase& session, std::ostream* out) { *out << session.name; }

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordedSessionTest : public ::testing::TestWithParam<SessionCase> {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vornik-record-" + std::to_string(::getpid()) + "-" + GetParam().name);
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"device", "runtime", "replay"})
      std::filesystem::create_directories(folder_ / sub);
    setenv("VORNIK_DEVICE_DIR", (folder_ / "device").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
    setenv("VORNIK_HEADLESS", "1", 1);
    ClearMessageQueue();  // the quit the last game's window posted
    // A game saved on level 3 with two lives: the device as the recording starts.
    settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(3));
    settingsTable.SetInt(SettingSlot::SavedLives, SettingsTable::Masked(2));
    settingsTable.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(40));
    settingsTable.SetInt(SettingSlot::SavedDifficulty, GetParam().difficulty);
    settingsTable.SetInt(SettingSlot::HighScore, 55);
    settingsTable.SetFlag(SettingSlot::SoundOff, 0);
  }
  void TearDown() override {
    UnregisterClassW(u"Vornik WndCls", GetModuleHandleW(nullptr));
    UseClock(nullptr);
    UseRandomSeed(0);
    std::filesystem::remove_all(folder_);
  }

  ReplayOutcome Replay(const std::filesystem::path& script) {
    return RunReplay(folder_ / "replay", script);
  }

  void Drive(SessionDriver& d, RecordingGame& game);

  std::filesystem::path folder_;
};

bool TopIs(const GameSnapshot& s, PanelKind kind) {
  return !s.panels.empty() && s.panels.back().kind == static_cast<DWORD>(kind);
}

bool Playing(const GameSnapshot& s) {
  return s.gameRunning && s.panels.empty();
}

void RecordedSessionTest::Drive(SessionDriver& d, RecordingGame& game) {
  const SessionCase& c = GetParam();
  const GDKEYLIST& keys = d.Keys();
  if (!d.WaitForFirstFrame()) return;
  // Ends the title; below the menu's buttons, in case a slow start has let the title end already.
  d.Tap(120, 300);
  if (!d.WaitFor("the main menu", [](auto& s) { return TopIs(s, PanelKind::MainMenu); })) return;
  if (c.newGame) {
    const DWORD choices[] = {kEasyButton, kNormalButton, kHardButton, kCrazyButton};
    if (!d.TapButton(kNewGameButton) || !d.TapButton(choices[c.difficulty])) return;
    if (!d.WaitFor("a new game", [](auto& s) { return Playing(s) && s.level == 1; })) return;
  } else {
    if (!d.TapButton(kLoadGameButton)) return;
    if (!d.WaitFor("the saved game", [](auto& s) { return Playing(s) && s.level == 3; })) return;
  }
  const std::int32_t startScore = game.Snapshot().score;
  // Boxes on the way (a crash the bot could not avoid) are confirmed.
  auto confirm = [&](const GameSnapshot& s) {
    if (TopIs(s, PanelKind::Message)) d.TapButton(kOkButton);
  };
  if (!d.Play("an apple", [&](auto& s) {
        confirm(s);
        return Playing(s) && s.score > startScore;
      }))
    return;
  // Saved through the menu key.
  d.Key(keys.vkB);
  if (!d.TapButton(kSaveGameButton)) return;
  const GameSnapshot saved = game.Snapshot();
  if (!d.WaitFor("the save", [&](auto& s) { return Playing(s) && s.savedLevel == saved.level; }))
    return;
  // Straight on until a wall: a crash and its box.
  const DWORD steering[4] = {keys.vkUp, keys.vkRight, keys.vkDown, keys.vkLeft};
  const DWORD sideways = steering[(game.Snapshot().direction + 1) % 4];
  if (!d.WaitFor("a crash",
                 [&](auto& s) {
                   if (Playing(s)) d.Key(sideways);
                   return TopIs(s, PanelKind::Message);
                 }) ||
      !d.TapButton(kOkButton))
    return;
  // Loaded again through the HUD's Menu button.
  if (!d.WaitFor("the game after the crash", [](auto& s) { return s.panels.empty(); })) return;
  d.Tap(205, 270);
  if (!d.TapButton(kLoadGameButton) ||
      !d.WaitFor("the loaded game", [&](auto& s) { return Playing(s) && s.level == saved.level; }))
    return;
  // The window losing the keyboard, as the desktop stand-in hands it over.
  d.Post(WM_KEYDOWN, kMenuKey);
  d.Post(WM_KEYUP, kMenuKey);
  if (!d.TapButton(kResumeButton) || !d.WaitFor("resumed", Playing)) return;
  // Minimised and restored: no frames in between.
  d.Post(WM_SIZE, SIZE_MINIMIZED);
  if (!d.WaitWithoutFrames("the pause", [&] { return !game.Active(); })) return;
  d.Post(WM_ACTIVATE, WA_ACTIVE);
  d.WaitFrames(3);
  // A display mode change: the frame thread makes the pictures again between two frames.
  game.ChangeDisplayMode(1);
  d.WaitFrames(3);
  int frames = 0;
  if (!d.Play("a little more play", [&](auto& s) {
        confirm(s);
        return ++frames > 20;
      }))
    return;
  d.Key(keys.vkB);
  d.TapButton(kQuitGameButton);
}

TEST_P(RecordedSessionTest, TheRunnerPlaysTheRecordingToTheSameEnd) {
  const std::filesystem::path path = folder_ / "session.txt";
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, error)) << error;
  HeldClock clock;
  UseClock(&clock);
  const std::uint64_t seed = 7001 + static_cast<std::uint64_t>(GetParam().difficulty);
  UseRandomSeed(seed);
  std::string finalState;
  bool driveFailed = false;
  {
    RecordingGame game(VornikShellConfig(), clock, writer);
    game.WriteStart(seed);
    std::thread player([&] {
      SessionDriver driver(game);
      Drive(driver, game);
      driveFailed = driver.Failed();
      game.RequestQuit();  // already asked for by Quit Game unless a step failed
    });
    EXPECT_EQ(game.Run(), S_OK);
    game.RequestQuit();  // a player still waiting gives up
    player.join();
    finalState = game.FinalState();
  }
  UseClock(nullptr);
  ASSERT_TRUE(writer.Finish(std::string(kFinalStatePrefix) + finalState, error)) << error;
  ASSERT_FALSE(driveFailed);

  const std::string text = ReadAll(path);
  EXPECT_FALSE(std::filesystem::exists(writer.TemporaryPath()));
  EXPECT_TRUE(text.starts_with(std::string(kRecordingHeader) + " 1:")) << text.substr(0, 80);
  EXPECT_NE(text.find("\nseed " + std::to_string(seed) + "\n"), std::string::npos);
  for (const char* expected : {"\nsetting saved_difficulty ", "\nkeydown menu\n", "\nup ",
                               "\n# paused until here\ntick ", "\nvideo\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  const ReplayOutcome same = Replay(path);
  EXPECT_EQ(same.status, 0) << same.output;

  // The check can fail: one point more in the recorded end is found and named.
  std::string changed = text;
  const std::regex score("(\"score\": )([0-9]+)");
  std::smatch found;
  const std::size_t finalAt = changed.rfind(std::string(kFinalStatePrefix));
  std::string finalLine = changed.substr(finalAt);
  ASSERT_TRUE(std::regex_search(finalLine, found, score));
  finalLine.replace(found.position(2), found.length(2), std::to_string(std::stoi(found[2]) + 1));
  changed.replace(finalAt, std::string::npos, finalLine);
  std::ofstream(folder_ / "changed.txt", std::ios::binary) << changed;
  const ReplayOutcome differs = Replay(folder_ / "changed.txt");
  EXPECT_EQ(differs.status, 1) << differs.output;
  EXPECT_NE(differs.output.find("differs at \"score\""), std::string::npos) << differs.output;

  // Cut off in the middle of a line, as a crash while writing would leave it.
  const std::size_t middle = text.rfind("\ntick ");
  ASSERT_NE(middle, std::string::npos);
  std::ofstream(folder_ / "cut.txt", std::ios::binary) << text.substr(0, middle + 4);
  const ReplayOutcome cut = Replay(folder_ / "cut.txt");
  EXPECT_EQ(cut.status, 2) << cut.output;
  EXPECT_NE(cut.output.find("the recording is cut off in the middle of this line"),
            std::string::npos)
      << cut.output;
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, RecordedSessionTest,
                         ::testing::Values(SessionCase{"easy", 0, false},
                                           SessionCase{"normal", 1, true},
                                           SessionCase{"hard", 2, false},
                                           SessionCase{"crazy", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
