// The stylus hooks: panel buttons and their actions, the HUD's Menu button and sound switch.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/game_fixture.h"
#include "screens/panel_kind.h"

namespace {

// The screen point at the middle of button `id` of the top panel; false when there is none.
bool ButtonCentre(Game& game, DWORD id, POINT& point) {
  // Kept in a local because the loop below walks a vector inside it, which has to stay alive until
  // the loop ends.
  const GameSnapshot shot = game.Snapshot();
  // Calling back() on an empty vector is undefined, so having no open panel is answered here
  // first.
  if (shot.panels.empty()) return false;
  // Panels are listed bottom first, so back() is the top one; a button of the same id on a panel
  // beneath is not found.
  for (const SnapshotButton& button : shot.panels.back().buttons) {
    if (button.id != id) continue;
    // Integer midpoint of each pair of edges: left 20 and right 221 give 120.
    point = {(button.rect.left + button.rect.right) / 2,
             (button.rect.top + button.rect.bottom) / 2};
    return true;
  }
  // On this path `point` keeps whatever the caller put in it, so the result must be checked before
  // tapping.
  return false;
}

// Keeps the snapshot's order, so comparing the result checks the stacking and the number of panels
// as well as their kinds.
std::vector<DWORD> PanelKinds(const GameSnapshot& shot) {
  std::vector<DWORD> kinds;
  for (const SnapshotPanel& panel : shot.panels) kinds.push_back(panel.kind);
  return kinds;
}

constexpr DWORD Kind(PanelKind kind) {
  return static_cast<DWORD>(kind);
}

// One row of the button table: `arrange` brings a fresh game to the panel, `button` is tapped
// once, and the remaining fields are compared with the state after that tap.
struct ActionCase {
  const char* what;
  std::function<void(Game&)> arrange;
  DWORD button;
  std::vector<DWORD> panelsAfter;  // kinds, bottom first
  bool runningAfter;
  // Difficulty 0 is a real value (Easy), so only a negative number can mean that the check is
  // skipped.
  std::int32_t difficultyAfter;  // -1: not looked at
  std::int32_t levelAfter;       // -1: not looked at
  bool quitAfter;
};

class PanelInputTest : public GameTest {
 protected:
  // Press and lift at the same point with no move between them, the shortest input that makes a
  // button act.
  void Tap(Game& game, POINT point) {
    game.OnStylusDown(point.x, point.y);
    game.OnStylusUp(point.x, point.y);
  }
};

TEST_F(PanelInputTest, EachButtonDoesWhatItsPanelKindSays) {
  auto menuWithoutGame = [](Game& g) { g.ShowMainMenu(); };
  // Starting with difficulty 1 is why the rows built on this expect difficulty 1 and level 1
  // afterwards.
  auto menuInGame = [](Game& g) {
    g.StartNewGame(1);
    g.ShowMainMenu();
  };
  auto choice = [](Game& g) { g.ShowDifficultyChoice(); };
  const std::vector<DWORD> none;
  const ActionCase cases[] = {
      {"New Game opens the difficulty choice",
       menuWithoutGame,
       kNewGameButton,
       {Kind(PanelKind::DifficultyChoice)},
       false,
       -1,
       -1,
       false},
      {"Load Game without a saved game opens the menu again",
       menuWithoutGame,
       kLoadGameButton,
       {Kind(PanelKind::MainMenu)},
       false,
       -1,
       -1,
       false},
      {"Quit Game ends the program and leaves the menu",
       menuWithoutGame,
       kQuitGameButton,
       {Kind(PanelKind::MainMenu)},
       false,
       -1,
       -1,
       true},
      {"Resume closes the menu", menuInGame, kResumeButton, none, true, 1, 1, false},
      {"Save Game with no score closes the menu", menuInGame, kSaveGameButton, none, true, 1, 1,
       false},
      {"New Game during a game leaves it under the choice",
       menuInGame,
       kNewGameButton,
       {Kind(PanelKind::DifficultyChoice)},
       true,
       1,
       1,
       false},
      {"Easy", choice, kEasyButton, none, true, 0, 1, false},
      {"Normal", choice, kNormalButton, none, true, 1, 1, false},
      {"Hard", choice, kHardButton, none, true, 2, 1, false},
      {"Are you crazy", choice, kCrazyButton, none, true, 3, 1, false},
      {"OK after a lost life continues the game",
       [](Game& g) {
         g.StartNewGame(1);
         g.ShowMessage(u"Ooooopss...", PanelKind::Message);
       },
       kOkButton, none, true, 1, 1, false},
      {"OK on Game Over leads to the main menu",
       [](Game& g) { g.ShowMessage(u"Game Over!", PanelKind::Message); },
       kOkButton,
       {Kind(PanelKind::MainMenu)},
       false,
       -1,
       -1,
       false},
      {"OK on a level complete box starts the next level",
       [](Game& g) {
         // Difficulty 2 starts at level 1, so the row's expected level 2 can only come from the OK
         // tap, while the difficulty has to stay 2.
         g.StartNewGame(2);
         g.ShowMessage(u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
       },
       kOkButton, none, true, 2, 2, false},
      {"after the last level comes level 1",
       [](Game& g) {
         g.StartNewGame(2);
         // Count() is also the number of the last level, so the row keeps testing the step back to
         // level 1 when levels are added.
         g.StartLevel(g.Rules().Levels().Count());
         g.ShowMessage(u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
       },
       kOkButton, none, true, 2, 1, false},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own game, so panels, difficulty or a quit request from one row cannot
    // reach the next.
    auto game = MakeGame();
    c.arrange(*game);
    POINT point{};
    // Without the button there is no meaningful point to tap, so the test stops here instead of
    // tapping (0, 0).
    ASSERT_TRUE(ButtonCentre(*game, c.button, point));
    Tap(*game, point);
    GameSnapshot shot = game->Snapshot();
    EXPECT_EQ(c.panelsAfter, PanelKinds(shot));
    EXPECT_EQ(c.runningAfter, shot.gameRunning);
    if (c.difficultyAfter >= 0) {
      EXPECT_EQ(c.difficultyAfter, shot.difficulty);
    }
    if (c.levelAfter >= 0) {
      EXPECT_EQ(c.levelAfter, shot.level);
    }
    EXPECT_EQ(c.quitAfter, game->QuitRequested());
    // -1 stands for no saved game. It holds for every row, including Save Game, which is tapped
    // there with no score.
    EXPECT_EQ(-1, shot.savedLevel);
    // No panel left behind shows a button pressed.
    for (const SnapshotPanel& panel : shot.panels) {
      for (const SnapshotButton& button : panel.buttons) EXPECT_FALSE(button.pressed);
    }
  }
}

TEST_F(PanelInputTest, AButtonActsOnlyWhenLiftedOnIt) {
  struct Move {
    LONG x, y;
  };
  // `moves` are the drag points after a press on New Game; the stylus is lifted at the last of
  // them.
  const struct {
    const char* what;
    std::vector<Move> moves;
    bool acts;
  } cases[] = {
      {"lifted where it went down", {}, true},
      {"dragged off and lifted elsewhere", {{5, 5}}, false},
      {"dragged onto Load Game and lifted there", {{120, 105}}, false},
      {"dragged off and back on", {{5, 5}, {120, 55}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = MakeGame();
    game->ShowMainMenu();
    game->OnStylusDown(120, 55);  // New Game
    // The button shows as pressed as soon as the stylus goes down, before any action is taken.
    EXPECT_TRUE(game->Snapshot().panels[0].buttons[0].pressed);
    // Starts at the press point, so the row without moves lifts exactly where it pressed.
    Move last{120, 55};
    for (const Move& m : c.moves) {
      game->OnStylusMove(m.x, m.y);
      last = m;
    }
    game->OnStylusUp(last.x, last.y);
    GameSnapshot shot = game->Snapshot();
    const DWORD top = c.acts ? Kind(PanelKind::DifficultyChoice) : Kind(PanelKind::MainMenu);
    // The braces build a list holding the single kind `top`, so a second panel left open would
    // fail as well.
    EXPECT_EQ(std::vector<DWORD>{top}, PanelKinds(shot));
    for (const SnapshotButton& button : shot.panels[0].buttons) EXPECT_FALSE(button.pressed);
  }
}

struct AreaCase {
  LONG x, y;
  bool opensMenu;
  bool switchesSound;
};

// Menu button (180, 260)-(230, 285), sound switch (210, 290)-(230, 310): left and top inclusive.
TEST_F(PanelInputTest, HudAreasReactOnlyDuringAGameWithoutAPanel) {
  // The points sit on and just beyond the edges: x 229 is still inside the Menu button and 230 is
  // not, y 284 is inside and 285 is not.
  const AreaCase cases[] = {
      {180, 260, true, false},  {229, 284, true, false},  {179, 270, false, false},
      {230, 270, false, false}, {200, 285, false, false}, {200, 259, false, false},
      {210, 290, false, true},  {229, 309, false, true},  {215, 311, false, false},
      {209, 300, false, false}, {230, 300, false, false}, {215, 289, false, false},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
    auto game = MakeGame();
    game->StartNewGame(1);
    const bool soundBefore = game->SoundOff();
    Tap(*game, {c.x, c.y});
    EXPECT_EQ(c.opensMenu ? 1u : 0u, game->Snapshot().panels.size());
    EXPECT_EQ(c.switchesSound, game->SoundOff() != soundBefore);
    // Checked after each tap, so the stored setting must agree with the game even where the tap
    // switched nothing.
    EXPECT_EQ(game->SoundOff() ? 1 : 0, settingsTable.GetFlag(SettingSlot::SoundOff));
  }

  // Without a game, or with a panel open, neither area reacts.
  for (bool running : {false, true}) {
    // The first pass has neither game nor panel; the second has a running game covered by the
    // difficulty choice.
    auto game = MakeGame();
    if (running) {
      game->StartNewGame(1);
      game->ShowDifficultyChoice();
    }
    const bool soundBefore = game->SoundOff();
    const std::size_t panelsBefore = game->Snapshot().panels.size();
    // Both points lie inside areas shown above to react during a game, so a lack of reaction comes
    // from the state and not from the position.
    for (POINT point : {POINT{200, 270}, POINT{220, 300}}) Tap(*game, point);
    EXPECT_EQ(soundBefore, game->SoundOff()) << "running " << running;
    EXPECT_EQ(panelsBefore, game->Snapshot().panels.size()) << "running " << running;
  }
}

TEST_F(PanelInputTest, TheSoundSwitchTogglesBackAndForth) {
  auto game = MakeGame();
  game->StartNewGame(1);
  const bool start = game->SoundOff();
  for (int i = 1; i <= 3; ++i) {
    Tap(*game, {220, 300});
    // Odd taps leave the opposite of the starting state and even taps restore it: taps 1, 2 and 3
    // give !start, start, !start.
    EXPECT_EQ(i % 2 == 1 ? !start : start, game->SoundOff()) << "tap " << i;
  }
}

TEST_F(PanelInputTest, TapsAroundAPanelDoNothing) {
  auto game = MakeGame();
  game->StartNewGame(1);
  game->ShowDifficultyChoice();  // (20, 60)-(220, 260)
  for (POINT point : {POINT{5, 5}, POINT{230, 300}, POINT{120, 285}, POINT{10, 150}}) {
    Tap(*game, point);
  }
  GameSnapshot shot = game->Snapshot();
  EXPECT_EQ(std::vector<DWORD>{Kind(PanelKind::DifficultyChoice)}, PanelKinds(shot));
  // The taps must not steer the snake either, and the difficulty below is still the 1 the game was
  // started with.
  EXPECT_EQ(kUp, game->Rules().RequestedDirection());
  EXPECT_EQ(1, shot.difficulty);
}

TEST_F(PanelInputTest, WithTwoPanelsTheOneBeneathTakesTheStylusOnceTheTopCloses) {
  auto game = MakeGame();
  game->StartNewGame(1);
  game->ShowMainMenu();
  game->ShowMessage(u"Aaauchh...", PanelKind::Message);
  // The menu's Resume button lies under the message box, beside its OK: nothing happens there.
  Tap(*game, {70, 200});
  EXPECT_EQ(2u, game->Snapshot().panels.size());
  Tap(*game, {120, 200});  // OK
  // This must hold before the next tap, which relies on the menu being on top.
  ASSERT_EQ(std::vector<DWORD>{Kind(PanelKind::MainMenu)}, PanelKinds(game->Snapshot()));
  // The same point that did nothing under the message box now reaches Resume.
  Tap(*game, {70, 200});  // Resume
  EXPECT_TRUE(game->Snapshot().panels.empty());
}

// The window thread plays through the menus while the frame thread draws the top panel under the
// lock and steps whenever none is open; run under ThreadSanitizer this proves the hooks race-free.
TEST_F(PanelInputTest, TappingThroughPanelsWhileTheFrameThreadDrawsAndSteps) {
  auto game = MakeGame();
  game->SetEventListener(nullptr);
  CGapiSurface screen;
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  std::atomic<bool> done{false};
  std::atomic<int> frames{0};
  std::thread frameThread([&] {
    while (!done) {
      // The lock covers both finding the panel and drawing it, so the other thread cannot close
      // the panel while the pointer is in use.
      game->LockPanels();
      if (Panel* top = game->TopmostPanel()) top->Draw(screen);
      game->UnlockPanels();
      // Asked after the lock is released, so a tap may open a panel between this check and the
      // step; StepGame has to cope with that.
      if (!game->PanelShowing()) {
        clock_.now += 40;
        game->StepGame();
      }
      ++frames;
      std::this_thread::yield();
    }
  });

  GDKEYLIST keys{};
  CGapiInput().GetKeyList(&keys);
  const DWORD difficulties[] = {kEasyButton, kNormalButton, kHardButton, kCrazyButton};
  int gamesChosen = 0;
  // Each round looks at the current state and makes one input. With no message box in between,
  // round 0 opens the menu, round 1 taps New Game and round 2 picks a difficulty; later games
  // start from the menu key.
  for (int round = 0; round < 300; ++round) {
    const GameSnapshot shot = game->Snapshot();
    if (shot.panels.empty()) {
      if (shot.gameRunning) {
        game->OnKeyDown(keys.vkB, keys);
      } else {
        game->ShowMainMenu();
      }
      continue;
    }
    // OK is the default because the kinds not named below are boxes whose button is OK.
    DWORD button = kOkButton;
    const DWORD kind = shot.panels.back().kind;
    if (kind == Kind(PanelKind::MainMenu)) button = kNewGameButton;
    // The array is in difficulty order, so the index is also the expected difficulty: round 6 taps
    // Hard and must give 2.
    if (kind == Kind(PanelKind::DifficultyChoice)) button = difficulties[round % 4];
    POINT point{};
    ASSERT_TRUE(ButtonCentre(*game, button, point)) << "panel kind " << kind;
    Tap(*game, point);
    if (kind == Kind(PanelKind::DifficultyChoice)) {
      ++gamesChosen;
      EXPECT_EQ(round % 4, game->Snapshot().difficulty);
    }
  }
  while (frames < 100) std::this_thread::yield();
  // Set only after 100 frames have run, so the frame thread has had real work; the join must
  // follow before the locals it captured by reference go away.
  done = true;
  frameThread.join();
  // Guards against a run that passes without getting through the menus. A game takes about three
  // rounds to choose, more when boxes need closing, so the bound is far below what 300 rounds
  // allow.
  EXPECT_GT(gamesChosen, 10);
}

}  // namespace
