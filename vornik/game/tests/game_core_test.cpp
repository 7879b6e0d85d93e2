// The game object without a window: pictures and level set, the flow's panels, sounds, theme
// rewards and the snapshot.

#include <sys/stat.h>

#include <fstream>

#include "game/tests/game_fixture.h"
#include "screens/panel_kind.h"

namespace {

// Drives a Game straight through its hooks, without a window, and checks the outcome mainly in the
// copy of its state that Snapshot returns. OnCreateVideo loads the level set and pictures first;
// StartNewGame, AdvanceLevel and LoadSavedGame then move the flow on. Tests with levels of their
// own build the Game themselves, because they hand the set over before OnCreateVideo, which
// MakeGame calls at once. Sounds and themes arrive through the fixture's listener. The global
// settings table carries the saved game and the sound switch from one Game to the next.
TEST_F(GameTest, CreatesItsPicturesAndShowsLevelOneWithoutAGame) {
  auto game = MakeGame();
  GameSnapshot shot = game->Snapshot();
  EXPECT_TRUE(shot.titleShowing);
  EXPECT_FALSE(shot.gameRunning);
  EXPECT_EQ(shot.levels, 3);
  EXPECT_EQ(shot.level, 1);
  EXPECT_EQ(shot.lives, 2);
  EXPECT_EQ(shot.applesLeft, 10);
  EXPECT_EQ(shot.difficulty, 1);
  EXPECT_EQ(shot.savedLevel, -1);
  EXPECT_TRUE(shot.panels.empty());
  // The level resource starts with one count byte, followed by 576 cells for each level, so
  // skipping one byte and taking 576 gives the map of level 1.
  auto map = FindResourceBytes(GetModuleHandleW(nullptr), 153, u"BIN").subspan(1, 576);
  EXPECT_TRUE(std::equal(shot.grid.begin(), shot.grid.end(), map.begin()));
  // Walls are drawn into the map layer: the top-left corner tile is not black.
  const CGapiSurface& map_layer = game->Rules().Picture().mapSurface;
  ASSERT_EQ(map_layer.GetWidth(), 240u);
  EXPECT_NE(map_layer.Pixels()[5 * map_layer.Pitch() + 5], 0);
}

struct VideoFailureCase {
  const char* name;
  bool customSet;
  const char16_t* text;
};

TEST_F(GameTest, FailureToLoadEndsStartUpWithItsText) {
  static ModuleInstance* const kForeign = reinterpret_cast<ModuleInstance*>(0x10);
  const VideoFailureCase cases[] = {
      {"no level set", false, u"Could not load the level set."},
      {"no pictures", true, u"Could not load the game's pictures."},
  };
  // Without a custom set, loading from the foreign module stops at the levels; with one it gets
  // past them and stops at the pictures. Each case so reaches a different text.
  for (const VideoFailureCase& c : cases) {
    Game game(GameTestConfig());
    if (c.customSet) {
      std::vector<std::uint8_t> set(1 + 576, 0);
      set[0] = 1;
      ASSERT_TRUE(game.UseLevelSet(set));
    }
    EXPECT_LT(game.OnCreateVideo(display_, kForeign), 0) << c.name;
    std::u16string text = game.ErrorText();
    // Only the beginning is compared, so the error text may go on after this sentence.
    EXPECT_EQ(text.substr(0, std::char_traits<char16_t>::length(c.text)), c.text) << c.name;
  }
}

TEST_F(GameTest, AnotherLevelSetReplacesTheBuiltInOneAndABadOneIsRefused) {
  std::vector<std::uint8_t> set(1 + 576 * 2, 0);
  set[0] = 2;
  // Marks cell 5 of level 2: one count byte, then the 576 cells of level 1, then 5 more. The value
  // 9 shows up again in grid[5] after AdvanceLevel.
  set[1 + 576 + 5] = 9;
  Game game(GameTestConfig());
  std::string error;
  // The count byte promises four levels but only two bytes follow, so the set is refused. The same
  // game must still accept a good set afterwards.
  EXPECT_FALSE(game.UseLevelSet({4, 1, 2}, &error));
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(game.UseLevelSet(set));
  ASSERT_EQ(game.OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  EXPECT_EQ(game.Snapshot().levels, 2);
  game.StartNewGame(1);
  game.AdvanceLevel();
  EXPECT_EQ(game.Snapshot().grid[5], 9);
}

// What the next crash must show when `lives` lives are left before it: with 2 the game goes on,
// with 0 it is over.
struct MessageCase {
  std::int32_t lives;
  PanelKind kind;
  const char16_t* text;
  bool running;
};

TEST_F(GameTest, ALostLifeOrALostGameOpensItsMessageBox) {
  // Straight up on map 1 the snake meets the top wall.
  const MessageCase cases[] = {{2, PanelKind::Message, u"Aaauchh...", true},
                               {0, PanelKind::Message, u"Game Over!", false}};
  for (const MessageCase& c : cases) {
    auto game = MakeGame();
    game->StartNewGame(0);
    // Uses up lives one crash at a time, closing each box so that stepping can go on, until the
    // crash under test is the next one.
    while (game->Rules().Lives() > c.lives) {
      StepUntilPanel(*game);
      game->CloseTopPanel();
    }
    StepUntilPanel(*game);
    GameSnapshot shot = game->Snapshot();
    ASSERT_EQ(shot.panels.size(), 1u);
    EXPECT_EQ(shot.panels[0].kind, static_cast<DWORD>(c.kind));
    EXPECT_EQ(shot.panels[0].text, c.text);
    EXPECT_EQ(shot.panels[0].rect.left, 30);
    EXPECT_EQ(shot.panels[0].rect.top, 85);
    ASSERT_EQ(shot.panels[0].buttons.size(), 1u);
    EXPECT_EQ(shot.panels[0].buttons[0].id, kOkButton);
    EXPECT_EQ(shot.gameRunning, c.running);
    EXPECT_EQ(listener_.sounds.back(), 154u);
  }
}

TEST_F(GameTest, MainMenuOffersSaveAndResumeOnlyDuringAGame) {
  auto game = MakeGame();
  game->LoadSavedGame();  // nothing saved: the main menu opens
  game->StartNewGame(1);
  game->ShowMainMenu();
  GameSnapshot shot = game->Snapshot();
  ASSERT_EQ(shot.panels.size(), 2u);
  const std::vector<DWORD> withoutGame = {kNewGameButton, kLoadGameButton, kQuitGameButton};
  const std::vector<DWORD> withGame = {kNewGameButton, kLoadGameButton, kSaveGameButton,
                                       kResumeButton, kQuitGameButton};
  // A menu's buttons are settled when it opens. The lower menu came up before the game started and
  // keeps its three buttons, although a game is running by the time of the snapshot.
  for (std::size_t p = 0; p < 2; ++p) {
    std::vector<DWORD> ids;
    for (const SnapshotButton& b : shot.panels[p].buttons) ids.push_back(b.id);
    EXPECT_EQ(shot.panels[p].kind, static_cast<DWORD>(PanelKind::MainMenu));
    EXPECT_EQ(ids, p == 0 ? withoutGame : withGame);
  }
  EXPECT_EQ(shot.panels[1].buttons[4].rect.top, 240);
  EXPECT_FALSE(game->MainMenuBeingBuilt());
  game->ShowDifficultyChoice();
  EXPECT_EQ(game->Snapshot().panels.back().rect.left, 20);
}

TEST_F(GameTest, SavedGameOutlivesTheGameObject) {
  {
    // This game has to be gone before the saved values are set below, because a game writes its
    // settings back when it goes.
    auto game = MakeGame();
    game->StartNewGame(2);
    game->SaveGame();  // score 0: nothing
    EXPECT_EQ(game->Snapshot().savedLevel, -1);
  }
  // Level, lives and score are stored masked, the difficulty plain. They are set before the second
  // game is built, since a game reads its settings then.
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(2));
  settingsTable.SetInt(SettingSlot::SavedLives, SettingsTable::Masked(3));
  settingsTable.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(120));
  settingsTable.SetInt(SettingSlot::SavedDifficulty, 3);
  settingsTable.Save();
  auto game = MakeGame();
  game->LoadSavedGame();
  GameSnapshot shot = game->Snapshot();
  EXPECT_TRUE(shot.panels.empty());
  EXPECT_EQ(shot.level, 2);
  EXPECT_EQ(shot.lives, 3);
  EXPECT_EQ(shot.score, 120);
  EXPECT_EQ(shot.difficulty, 3);
  EXPECT_EQ(shot.lifeThreshold, 300);
  settingsTable.SetInt(SettingSlot::SavedLevel, SettingsTable::kNoSavedLevel);
  settingsTable.Save();
}

TEST_F(GameTest, SoundOffSilencesSoundsButThemesAreStillWritten) {
  // Five levels, because the built-in set has three and the theme under test belongs to level 5.
  // Four AdvanceLevel calls lead there from level 1.
  std::vector<std::uint8_t> set(1 + 576 * 5, 0);
  set[0] = 5;
  const bool soundOff[] = {false, true};
  for (bool off : soundOff) {
    Game game(GameTestConfig());
    ASSERT_TRUE(game.UseLevelSet(set));
    ASSERT_EQ(game.OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
    game.SetEventListener(&listener_);
    // Both rounds share the listener, so what the first one recorded must not count in the second.
    listener_.sounds.clear();
    listener_.themes.clear();
    game.SetSoundOff(off);
    EXPECT_EQ(settingsTable.GetFlag(SettingSlot::SoundOff), off ? 1 : 0);
    game.PlayGameSound(155);
    game.StartNewGame(1);
    game.WriteThemeReward();  // level 1: nothing
    for (int i = 0; i < 4; ++i) game.AdvanceLevel();
    game.WriteThemeReward();  // level 5
    // With sound on, 155 is the only entry, so starting and advancing levels must not report
    // sounds of their own.
    EXPECT_EQ(listener_.sounds, off ? std::vector<DWORD>{} : std::vector<DWORD>{155});
    EXPECT_EQ(listener_.themes, std::vector<std::u16string>{u"Vornik - Abstract Body.tsk"});
  }
}

// A save that must not be loaded; storedLevel is the value as the table holds it, already masked
// where a level is meant.
struct UnusableSaveCase {
  const char* name;
  std::int32_t storedLevel, difficulty;
};

TEST_F(GameTest, LoadGameWithoutAUsableSaveReopensTheMainMenu) {
  const UnusableSaveCase cases[] = {
      {"nothing saved", SettingsTable::kNoSavedLevel, 1},
      {"level beyond the set", SettingsTable::Masked(4), 1},
      {"level 0", SettingsTable::Masked(0), 1},
      {"unknown difficulty", SettingsTable::Masked(2), 9},
  };
  // The built-in set has levels 1 to 3, so 0 and 4 are the nearest values outside it.
  for (const UnusableSaveCase& c : cases) {
    settingsTable.SetInt(SettingSlot::SavedLevel, c.storedLevel);
    settingsTable.SetInt(SettingSlot::SavedDifficulty, c.difficulty);
    auto game = MakeGame();
    game->LoadSavedGame();
    GameSnapshot shot = game->Snapshot();
    EXPECT_FALSE(shot.gameRunning) << c.name;
    ASSERT_EQ(shot.panels.size(), 1u) << c.name;
    EXPECT_EQ(shot.panels[0].kind, static_cast<DWORD>(PanelKind::MainMenu)) << c.name;
  }
}

TEST_F(GameTest, FinishingLevelFiveWritesItsThemeIntoTheWindowsFolder) {
  std::vector<std::uint8_t> set(1 + 576 * 5, 0);
  set[0] = 5;
  auto game = std::make_unique<Game>(GameTestConfig());
  ASSERT_TRUE(game->UseLevelSet(set));
  ASSERT_EQ(game->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  game->SetEventListener(&listener_);
  game->StartNewGame(1);
  for (int i = 0; i < 4; ++i) game->AdvanceLevel();
  game->WriteThemeReward();
  EXPECT_EQ(listener_.themes, std::vector<std::u16string>{u"Vornik - Abstract Body.tsk"});
  auto file = folder_ / "Windows" / "Vornik - Abstract Body.tsk";
  // Stops the test here if the file is missing, because file_size would throw.
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file),
            FindResourceBytes(GetModuleHandleW(nullptr), 160, u"THEMES").size());
}

TEST_F(GameTest, TheWindowsFolderItMakesIsTheUsersAloneWhateverTheUmask) {
  std::vector<std::uint8_t> set(1 + 576 * 5, 0);
  set[0] = 5;
  auto game = std::make_unique<Game>(GameTestConfig());
  ASSERT_TRUE(game->UseLevelSet(set));
  ASSERT_EQ(game->OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
  game->StartNewGame(1);
  for (int i = 0; i < 4; ++i) game->AdvanceLevel();
  // With a umask of 0 nothing is taken away from the modes asked for, so 0700 on the folder can
  // only come from the game. The umask belongs to the whole process and is put back right after
  // the call.
  const mode_t oldMask = ::umask(0);
  game->WriteThemeReward();
  ::umask(oldMask);
  struct stat folder {};
  ASSERT_EQ(::stat((folder_ / "Windows").c_str(), &folder), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  struct stat theme {};
  ASSERT_EQ(::stat((folder_ / "Windows" / "Vornik - Abstract Body.tsk").c_str(), &theme), 0);
  EXPECT_EQ(theme.st_mode & 07777, 0666u);  // a new file: 0666 less the umask, here none
}

}  // namespace
