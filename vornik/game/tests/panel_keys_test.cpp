// Menu keys: the title, the menus and the boxes played with keys alone, and, without the switch,
// panels that keys leave exactly as they were.

#include <functional>
#include <string>
#include <vector>

#include "game/tests/game_fixture.h"
#include "platform/os/window/keys.h"
#include "screens/panel_kind.h"

namespace {

GDKEYLIST HandheldKeys() {
  GDKEYLIST keys{};
  CGapiInput().GetKeyList(&keys);
  return keys;
}

class PanelKeysTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    backBuffer_.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
  }
  std::unique_ptr<Game> MakeKeyedGame(bool menuKeys = true) {
    auto game = MakeGame();
    game->UseMenuKeys(menuKeys);
    return game;
  }
  void Press(Game& game, DWORD key) {
    game.OnKeyDown(key, keys_);
    game.OnKeyUp(key, keys_);
  }
  void Frames(Game& game, int count) {
    for (int i = 0; i < count; ++i) {
      clock_.now += 33;
      game.OnFrame(backBuffer_, 0);
    }
  }
  static DWORD TopKind(Game& game) {
    const GameSnapshot shot = game.Snapshot();
    return shot.panels.empty() ? 0 : shot.panels.back().kind;
  }
  static DWORD Chosen(Game& game) {
    game.LockPanels();
    const Panel* top = game.TopmostPanel();
    const DWORD id = top ? top->ChosenButtonId() : 0;
    game.UnlockPanels();
    return id;
  }
  // A running game that has just lost a life: the box over the restarted level.
  void LoseALife(Game& game) {
    game.StartNewGame(1);
    game.Rules().SetRequestedDirection(kLeft);
    StepUntilPanel(game, 200);
  }

  GDKEYLIST keys_ = HandheldKeys();
  CGapiSurface backBuffer_;
};

constexpr DWORD Kind(PanelKind kind) {
  return static_cast<DWORD>(kind);
}

TEST_F(PanelKeysTest, AnyKeyEndsTheTitleAsATapDoes) {
  for (const DWORD key : {keys_.vkC, keys_.vkStart, keys_.vkUp, keys_.vkA, keys_.vkB, kBackKey}) {
    SCOPED_TRACE(key);
    auto game = MakeKeyedGame();
    Frames(*game, 2);
    ASSERT_TRUE(game->TitleShowing());
    Press(*game, key);
    Frames(*game, 1);
    EXPECT_FALSE(game->TitleShowing());
    EXPECT_EQ(TopKind(*game), Kind(PanelKind::MainMenu));
  }
}

// Every step of a session, by keys alone: the menu, a difficulty, the game's menu, Save Game, a
// lost life's box, Resume, Quit Game.
TEST_F(PanelKeysTest, AWholeSessionByKeysAlone) {
  auto game = MakeKeyedGame();
  game->ShowMainMenu();
  EXPECT_EQ(Chosen(*game), kNewGameButton);
  Press(*game, keys_.vkA);  // New Game
  ASSERT_EQ(TopKind(*game), Kind(PanelKind::DifficultyChoice));
  EXPECT_EQ(Chosen(*game), kEasyButton);
  Press(*game, keys_.vkB);  // no way back from the difficulty choice
  Press(*game, kBackKey);
  EXPECT_EQ(TopKind(*game), Kind(PanelKind::DifficultyChoice));
  Press(*game, keys_.vkUp);  // wraps to Are you crazy
  EXPECT_EQ(Chosen(*game), kCrazyButton);
  Press(*game, keys_.vkUp);  // Hard
  Press(*game, keys_.vkA);
  ASSERT_FALSE(game->PanelShowing());
  EXPECT_TRUE(game->Rules().GameRunning());
  EXPECT_EQ(game->Rules().Difficulty(), 2);

  LoseALife(*game);  // starts again at Normal
  ASSERT_EQ(TopKind(*game), Kind(PanelKind::Message));
  EXPECT_EQ(Chosen(*game), kOkButton);
  Press(*game, keys_.vkB);  // the way back is OK
  EXPECT_FALSE(game->PanelShowing());
  EXPECT_TRUE(game->Rules().GameRunning());

  Press(*game, keys_.vkB);  // the menu key opens the game's menu, as always
  ASSERT_EQ(TopKind(*game), Kind(PanelKind::MainMenu));
  Press(*game, kBackKey);  // the gamepad's B: Resume
  EXPECT_FALSE(game->PanelShowing());

  // Load Game, then Save Game, each chosen and pressed with keys.
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(1));
  settingsTable.SetInt(SettingSlot::SavedLives, SettingsTable::Masked(3));
  settingsTable.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(40));
  settingsTable.SetInt(SettingSlot::SavedDifficulty, 0);
  Press(*game, keys_.vkB);
  Press(*game, keys_.vkDown);  // Load Game
  Press(*game, keys_.vkA);
  ASSERT_FALSE(game->PanelShowing());
  EXPECT_EQ(game->Rules().Score(), 40);
  EXPECT_EQ(game->Rules().Lives(), 3);
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::kNoSavedLevel);
  Press(*game, keys_.vkB);
  Press(*game, keys_.vkDown);
  Press(*game, keys_.vkRight);  // Save Game
  EXPECT_EQ(Chosen(*game), kSaveGameButton);
  Press(*game, keys_.vkA);
  EXPECT_FALSE(game->PanelShowing());
  EXPECT_EQ(settingsTable.GetSavedLevel(), 1);
  EXPECT_EQ(settingsTable.GetSavedScore(), 40);

  Press(*game, keys_.vkB);
  Press(*game, keys_.vkLeft);  // wraps to Quit Game
  EXPECT_EQ(Chosen(*game), kQuitGameButton);
  EXPECT_FALSE(game->QuitRequested());
  Press(*game, keys_.vkA);
  EXPECT_TRUE(game->QuitRequested());
}

TEST_F(PanelKeysTest, TheWayBackDoesNothingOnTheMenuWithoutAGame) {
  auto game = MakeKeyedGame();
  game->ShowMainMenu();
  Press(*game, keys_.vkDown);
  Press(*game, keys_.vkB);
  Press(*game, kBackKey);
  EXPECT_EQ(TopKind(*game), Kind(PanelKind::MainMenu));
  EXPECT_EQ(game->Snapshot().panels.size(), 1u);
  EXPECT_EQ(Chosen(*game), kLoadGameButton);
}

TEST_F(PanelKeysTest, OkOnTheLevelCompleteBoxGoesOnToTheNextLevel) {
  auto game = MakeKeyedGame();
  game->StartNewGame(0);
  game->ShowMessage(u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
  Press(*game, keys_.vkB);
  EXPECT_FALSE(game->PanelShowing());
  EXPECT_EQ(game->Rules().Level(), 2);
}

// A held key: the keyboard repeats it as key-downs without a key-up between them. Moving takes
// each repeat; pressing only the first, so a held Enter never runs through two panels.
TEST_F(PanelKeysTest, MovingRepeatsAsTheKeyboardDoesPressingNever) {
  auto game = MakeKeyedGame();
  game->ShowMainMenu();
  game->OnKeyDown(keys_.vkDown, keys_);
  game->OnKeyDown(keys_.vkDown, keys_);
  game->OnKeyDown(keys_.vkDown, keys_);
  game->OnKeyUp(keys_.vkDown, keys_);
  EXPECT_EQ(Chosen(*game), kNewGameButton);  // three of three, round the menu without a game

  game->OnKeyDown(keys_.vkA, keys_);  // New Game
  ASSERT_EQ(TopKind(*game), Kind(PanelKind::DifficultyChoice));
  game->OnKeyDown(keys_.vkA, keys_);  // held: Easy is not pressed
  game->OnKeyDown(keys_.vkA, keys_);
  EXPECT_EQ(TopKind(*game), Kind(PanelKind::DifficultyChoice));
  EXPECT_FALSE(game->Rules().GameRunning());
  game->OnKeyUp(keys_.vkA, keys_);
  Press(*game, keys_.vkA);
  EXPECT_TRUE(game->Rules().GameRunning());

  // In play a held key steers once, as before.
  game->OnKeyDown(keys_.vkB, keys_);
  game->OnKeyDown(keys_.vkB, keys_);  // a repeat of the menu key on the menu: no Resume
  EXPECT_EQ(TopKind(*game), Kind(PanelKind::MainMenu));
}

TEST_F(PanelKeysTest, ATapChoosesAndTheKeyPressesWhatWasTapped) {
  auto game = MakeKeyedGame();
  game->ShowMainMenu();
  game->OnStylusDown(120, 155);  // Quit Game, without a game at (60, 140)
  game->OnStylusUp(5, 5);        // lifted beside it: nothing happens, the choice is made
  EXPECT_FALSE(game->QuitRequested());
  EXPECT_EQ(Chosen(*game), kQuitGameButton);
  Press(*game, keys_.vkUp);
  EXPECT_EQ(Chosen(*game), kLoadGameButton);
  // And a tap still works as a tap.
  game->OnStylusDown(120, 55);
  game->OnStylusUp(120, 55);
  EXPECT_EQ(TopKind(*game), Kind(PanelKind::DifficultyChoice));
}

// Without the switch every key leaves every panel, and the picture, as it was.
TEST_F(PanelKeysTest, WithoutTheSwitchKeysLeaveEveryPanelAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Game&)> arrange;
  };
  const Case cases[] = {
      {"the title", [](Game&) {}},
      {"the main menu without a game", [](Game& g) { g.ShowMainMenu(); }},
      {"the difficulty choice", [](Game& g) { g.ShowDifficultyChoice(); }},
      {"the main menu during a game",
       [](Game& g) {
         g.StartNewGame(1);
         g.ShowMainMenu();
       }},
      {"a lost life's box", [this](Game& g) { LoseALife(g); }},
      {"the level complete box",
       [](Game& g) {
         g.StartNewGame(1);
         g.ShowMessage(u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
       }},
  };
  const DWORD allKeys[] = {keys_.vkUp, keys_.vkDown, keys_.vkLeft,  keys_.vkRight, keys_.vkA,
                           keys_.vkB,  keys_.vkC,    keys_.vkStart, kBackKey};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = MakeKeyedGame(false);
    c.arrange(*game);
    Frames(*game, 1);
    const std::vector<std::uint16_t> before(backBuffer_.Pixels(),
                                            backBuffer_.Pixels() + backBuffer_.Pitch() * 320);
    const GameSnapshot was = game->Snapshot();
    for (const DWORD key : allKeys) {
      game->OnKeyDown(key, keys_);
      game->OnKeyDown(key, keys_);  // and its repeat
      game->OnKeyUp(key, keys_);
    }
    clock_.now -= 33;  // the same frame again
    Frames(*game, 1);
    const GameSnapshot is = game->Snapshot();
    EXPECT_EQ(is.titleShowing, was.titleShowing);
    EXPECT_EQ(is.gameRunning, was.gameRunning);
    EXPECT_EQ(is.level, was.level);
    ASSERT_EQ(is.panels.size(), was.panels.size());
    for (std::size_t i = 0; i < is.panels.size(); ++i) {
      EXPECT_EQ(is.panels[i].kind, was.panels[i].kind);
      ASSERT_EQ(is.panels[i].buttons.size(), was.panels[i].buttons.size());
      for (std::size_t b = 0; b < is.panels[i].buttons.size(); ++b)
        EXPECT_EQ(is.panels[i].buttons[b].pressed, was.panels[i].buttons[b].pressed);
    }
    EXPECT_FALSE(game->QuitRequested());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), backBuffer_.Pixels()))
        << "the picture changed";
  }
}

}  // namespace
