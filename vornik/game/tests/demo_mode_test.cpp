#include "game/demo_mode.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/tests/game_fixture.h"
#include "platform/os/tests/paced_thread.h"
#include "platform/os/window/keys.h"

namespace {

class DemoModeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    backBuffer_.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
    CGapiInput().GetKeyList(&keys_);
    game_ = std::make_unique<DemoGame>(GameTestConfig());
    ASSERT_EQ(game_->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  }
  // Frames of a virtual 30 a second until `done` holds; false when it never does.
  template <typename Condition>
  bool RunUntil(Condition done, int limit = 30 * 120) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      clock_.now += 33;
      game_->OnFrame(backBuffer_, 0);
    }
    return done();
  }
  // Taps the middle of button `id` of the top panel.
  void Press(DWORD id) {
    const GameSnapshot shot = game_->Snapshot();
    ASSERT_FALSE(shot.panels.empty());
    for (const SnapshotButton& b : shot.panels.back().buttons) {
      if (b.id != id) continue;
      const LONG x = (b.rect.left + b.rect.right) / 2, y = (b.rect.top + b.rect.bottom) / 2;
      game_->OnStylusDown(x, y);
      game_->OnStylusUp(x, y);
      return;
    }
    FAIL() << "no button " << id;
  }
  static std::vector<DWORD> ButtonIds(const SnapshotPanel& panel) {
    std::vector<DWORD> ids;
    for (const SnapshotButton& b : panel.buttons) ids.push_back(b.id);
    return ids;
  }
  std::vector<std::uint16_t> Picture() {
    const std::uint16_t* p = backBuffer_.Pixels();
    return {p, p + static_cast<std::size_t>(backBuffer_.Pitch()) * 320};
  }
  std::string RegistryBytes() {
    std::ifstream in(folder_ / "registry.reg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  PanelKind TopKind() {
    game_->LockPanels();
    const Panel* top = game_->TopmostPanel();
    const PanelKind kind = top ? top->Kind() : PanelKind{};
    game_->UnlockPanels();
    return kind;
  }

  CGapiSurface backBuffer_;
  GDKEYLIST keys_{};
  std::unique_ptr<DemoGame> game_;
};

TEST_F(DemoModeTest, PlaysANormalGameByItselfAndFinishesALevel) {
  ASSERT_TRUE(RunUntil([&] { return game_->Rules().Level() == 2; }));
  EXPECT_TRUE(game_->Demonstrating());
  EXPECT_TRUE(game_->Rules().GameRunning());
  EXPECT_EQ(game_->Rules().Difficulty(), 1);
  EXPECT_GE(game_->Rules().Score(), 7 * 10 + 50);
}

// The player lands where the program starts: the main menu without a game (no Save Game, no
// Resume), the counts of no game, level 1's walls, the player's own high score; the same
// picture a game that never saw the bot shows.
TEST_F(DemoModeTest, ThePlayersFirstKeyEndsTheBotsGameAtTheMainMenuWithoutAGame) {
  ASSERT_TRUE(RunUntil([&] { return game_->Rules().Score() > 0 && !game_->PanelShowing(); }));
  game_->OnKeyDown(VK_LEFT, keys_);
  EXPECT_FALSE(game_->Demonstrating());
  const GameSnapshot after = game_->Snapshot();
  ASSERT_EQ(after.panels.size(), 1u);
  EXPECT_EQ(after.panels[0].kind, static_cast<DWORD>(PanelKind::MainMenu));
  EXPECT_EQ(ButtonIds(after.panels[0]),
            (std::vector<DWORD>{kNewGameButton, kLoadGameButton, kQuitGameButton}));
  EXPECT_FALSE(after.gameRunning);
  EXPECT_EQ(after.score, 0);
  EXPECT_EQ(after.highScore, 0);
  EXPECT_TRUE(after.snake.empty());
  // Nothing runs under the menu.
  EXPECT_FALSE(RunUntil([&] { return !game_->PanelShowing(); }, 300));
  EXPECT_FALSE(game_->Rules().GameRunning());

  std::vector<std::uint16_t> demoPicture = Picture();
  Game fresh(GameTestConfig());
  ASSERT_EQ(fresh.OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  for (int i = 0; i < 200 && !fresh.PanelShowing(); ++i) {
    clock_.now += 33;
    fresh.OnFrame(backBuffer_, 0);
  }
  ASSERT_TRUE(fresh.PanelShowing());
  fresh.OnFrame(backBuffer_, 0);
  EXPECT_TRUE(Picture() == demoPicture) << "the hand-over differs from the program's own menu";
}

// Save Game and Resume were the bot's game handed over: the one stored the bot's level and
// points as the player's saved game, the other carried its points into the high score. Wherever
// the key comes, they are gone, and the device keeps exactly what it held.
TEST_F(DemoModeTest, SaveGameAndResumeOfTheBotsGameAreGoneAfterTheKey) {
  game_.reset();
  settingsTable.SetInt(SettingSlot::HighScore, 5);
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(2));
  settingsTable.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(7));
  settingsTable.Save();
  const std::string stored = RegistryBytes();
  struct KeyCase {
    const char* when;
    std::function<bool(DemoGame&)> reached;
  };
  const KeyCase cases[] = {
      {"while the bot plays",
       [](DemoGame& g) { return g.Rules().Score() > 5 && !g.PanelShowing(); }},
      {"under the bot's box",
       [](DemoGame& g) {
         return g.Rules().Score() > 5 && g.PanelShowing() && !g.MainMenuBeingBuilt();
       }},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.when);
    game_ = std::make_unique<DemoGame>(GameTestConfig());
    ASSERT_EQ(game_->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
    ASSERT_TRUE(RunUntil([&] { return c.reached(*game_); }, 30 * 900));
    game_->OnKeyDown(VK_UP, keys_);
    const GameSnapshot menu = game_->Snapshot();
    ASSERT_EQ(menu.panels.size(), 1u);
    const std::vector<DWORD> ids = ButtonIds(menu.panels[0]);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kSaveGameButton), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kResumeButton), 0);
    // Where Resume stood in the bot's menu there is nothing to press now.
    game_->OnStylusDown(120, 205);
    game_->OnStylusUp(120, 205);
    EXPECT_EQ(TopKind(), PanelKind::MainMenu);
    EXPECT_FALSE(game_->Rules().GameRunning());
    EXPECT_EQ(game_->HighScore(), 5);
    // The player's own game starts from nothing; saving it with no points stores nothing.
    Press(kNewGameButton);
    Press(kEasyButton);
    ASSERT_TRUE(game_->Rules().GameRunning());
    EXPECT_EQ(game_->Rules().Score(), 0);
    EXPECT_EQ(game_->Rules().Lives(), kLivesAtStart);
    EXPECT_EQ(game_->Rules().Level(), 1);
    game_->OnKeyDown(keys_.vkB, keys_);
    Press(kSaveGameButton);
    EXPECT_EQ(RegistryBytes(), stored);
    game_.reset();
    EXPECT_EQ(RegistryBytes(), stored);
  }
}

TEST_F(DemoModeTest, ATapOnTheTitleEndsItThereAndPressesNothing) {
  ASSERT_TRUE(game_->TitleShowing());
  game_->OnStylusDown(120, 55);  // where New Game will be
  game_->OnStylusUp(120, 55);
  EXPECT_FALSE(game_->Demonstrating());
  ASSERT_TRUE(RunUntil([&] { return game_->PanelShowing(); }, 3));
  EXPECT_EQ(TopKind(), PanelKind::MainMenu);
  RunUntil([] { return false; }, 60);
  EXPECT_EQ(TopKind(), PanelKind::MainMenu);
  EXPECT_FALSE(game_->Rules().GameRunning());
}

// The bot's game is not the player's: it beats the stored high score, finishes the level that
// leaves a theme and is never saved, yet the device keeps the player's values; the key that
// ends the demo puts them back in play.
TEST_F(DemoModeTest, StoresNothingOfTheBotsGameAndHandsThePlayersValuesBack) {
  game_.reset();
  settingsTable.SetInt(SettingSlot::HighScore, 5);
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(4));
  settingsTable.Save();  // on the device, as the demo starts
  game_ = std::make_unique<DemoGame>(GameTestConfig());
  // Five walled levels, so that the bot finishes the fifth, which leaves a theme.
  constexpr int kSide = 24;
  std::vector<std::uint8_t> set(1 + kSide * kSide * 5, 0);
  set[0] = 5;
  for (int level = 0; level < 5; ++level)
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y)
        set[1 + (level * kSide + x) * kSide + y] = x == 0 || x == kSide - 1   ? 1
                                                   : y == 0 || y == kSide - 1 ? 2
                                                                              : 0;
  ASSERT_TRUE(game_->UseLevelSet(set));
  ASSERT_EQ(game_->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  game_->SetEventListener(&listener_);
  ASSERT_EQ(game_->HighScore(), 5);
  const std::filesystem::path registry = folder_ / "registry.reg";
  auto bytes = [&] {
    std::ifstream in(registry, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string stored = bytes();
  ASSERT_NE(stored, "");

  // Level 5 finished: the game goes on at level 1 with the points of the fifth.
  std::int32_t scoreOnLevel5 = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (game_->Rules().Level() == 5 && scoreOnLevel5 < 0)
          scoreOnLevel5 = game_->Rules().Score();
        return scoreOnLevel5 >= 0 && game_->Rules().Level() == 1 &&
               game_->Rules().Score() > scoreOnLevel5;
      },
      30 * 900));
  EXPECT_GT(game_->Rules().Score(), 5);
  EXPECT_EQ(settingsTable.GetInt(SettingSlot::HighScore), 5);
  EXPECT_EQ(settingsTable.GetSavedLevel(), 4);
  EXPECT_EQ(listener_.themes.size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Windows") &&
               !std::filesystem::is_empty(folder_ / "Windows"));
  EXPECT_EQ(bytes(), stored);

  game_->OnKeyDown(VK_LEFT, keys_);
  ASSERT_FALSE(game_->Demonstrating());
  EXPECT_EQ(game_->HighScore(), 5);
  EXPECT_EQ(game_->Snapshot().highScore, 5);
  game_.reset();
  EXPECT_EQ(bytes(), stored);
}

// As in the program: the bot plays on the frame thread while the player's key arrives on the
// window thread.
TEST_F(DemoModeTest, APlayersKeyOnTheWindowThreadStopsTheBotOnTheFrameThread) {
  // The bot's time is counted in frames, never in the test machine's seconds; each frame runs
  // beside what this thread does meanwhile, paced as the frame timer paces the real thread.
  test_threads::PacedThread frameThread([&] {
    clock_.now += 33;
    game_->OnFrame(backBuffer_, 0);
  });
  auto framesUntil = [&](auto condition) {
    for (int i = 0; i < 30 * 600; ++i) {
      frameThread.Start();
      const bool met = condition();
      frameThread.Await();
      if (met) return true;
    }
    return condition();
  };
  EXPECT_TRUE(framesUntil([&] { return game_->Rules().Score() > 0; })) << "the bot never scored";
  frameThread.Start();
  game_->OnKeyDown(VK_UP, keys_);
  frameThread.Await();
  // Frames go on after the key: a bot still playing would tap the menu away.
  for (int i = 0; i < 30; ++i) frameThread.Step();
  EXPECT_FALSE(game_->Rules().GameRunning());
  EXPECT_EQ(game_->Rules().Score(), 0);
  EXPECT_FALSE(game_->Demonstrating());
  EXPECT_EQ(TopKind(), PanelKind::MainMenu);
}

}  // namespace
