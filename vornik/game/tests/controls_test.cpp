// The game's key handler and the steering by taps, driven on the test's thread.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "game/steering.h"
#include "game/tests/game_fixture.h"
#include "platform/os/window/keys.h"
#include "screens/panel_kind.h"

namespace {

GDKEYLIST HandheldKeys() {
  GDKEYLIST keys{};
  CGapiInput().GetKeyList(&keys);
  return keys;
}

// Returns a copy taken under the rules' lock, so the cell can be used after the lock is released
// and does not follow later steps.
SnakeCell HeadOf(Game& game) {
  std::lock_guard lock(game.Rules().Mutex());
  return game.Rules().Snake().Head();
}

class ControlsTest : public GameTest {
 protected:
  // The request comes before the step because the step is what turns the snake; a request set
  // afterwards would wait for the next one.
  void Step(Game& game, Direction requested) {
    game.Rules().SetRequestedDirection(requested);
    clock_.now += 200;
    game.StepGame();
  }
  // A running game whose snake has just turned to face `facing`, away from the walls.
  std::unique_ptr<Game> RunningGameFacing(Direction facing) {
    auto game = MakeGame();
    game->StartNewGame(1);
    Step(*game, kUp);
    Step(*game, kUp);
    // The snake cannot reverse, so from facing up it reaches down by way of right. Left and right
    // are one turn away and need no step between.
    if (facing == kDown) Step(*game, kRight);
    if (facing != kUp) Step(*game, facing);
    // An open panel would swallow the keys and taps that follow, so the setup must end without
    // one.
    EXPECT_FALSE(game->PanelShowing());
    return game;
  }
};

// Both the request and the number of panels must stay put: the menu key is among the keys pressed,
// and it may neither open a menu before the first game nor stack a second one.
TEST_F(ControlsTest, KeysDoNothingBeforeTheFirstGameOrUnderAPanel) {
  GDKEYLIST keys = HandheldKeys();
  const DWORD allKeys[] = {keys.vkUp, keys.vkDown, keys.vkLeft, keys.vkRight, keys.vkB};
  struct Case {
    const char* what;
    bool startGame;
    bool openMenu;
    std::size_t panelsAfter;
  };
  const Case cases[] = {
      {"before the first game", false, false, 0},
      {"under the main menu", true, true, 1},
  };
  for (const Case& c : cases) {
    auto game = MakeGame();
    if (c.startGame) game->StartNewGame(1);
    if (c.openMenu) game->ShowMainMenu();
    const Direction before = game->Rules().RequestedDirection();
    for (DWORD key : allKeys) {
      game->OnKeyDown(key, keys);
      EXPECT_EQ(before, game->Rules().RequestedDirection()) << c.what << ", key " << key;
    }
    EXPECT_EQ(c.panelsAfter, game->Snapshot().panels.size()) << c.what;
  }
}

// Keys record a request without comparing it with the course, unlike the pad, which refuses the
// way back. The list ends with down so that the step below starts from a request against the
// snake's facing.
TEST_F(ControlsTest, DirectionKeysSetTheRequestEvenTheWayBack) {
  GDKEYLIST keys = HandheldKeys();
  const struct {
    DWORD key;
    Direction expected;
  } cases[] = {{keys.vkRight, kRight},
               {keys.vkLeft, kLeft},
               {keys.vkDown, kDown},
               {keys.vkUp, kUp},
               {keys.vkDown, kDown}};
  auto game = MakeGame();
  game->StartNewGame(1);
  for (const auto& c : cases) {
    game->OnKeyDown(c.key, keys);
    EXPECT_EQ(c.expected, game->Rules().RequestedDirection()) << "key " << c.key;
  }
  EXPECT_FALSE(game->PanelShowing());

  // Facing up with down requested, the snake still goes up.
  const SnakeCell before = HeadOf(*game);
  // y grows downward, so a step up takes one from it. The refused request is not cleared by the
  // step; it stays in force for later ones.
  clock_.now += 200;
  game->StepGame();
  const SnakeCell after = HeadOf(*game);
  EXPECT_EQ(before.x, after.x);
  EXPECT_EQ(before.y - 1, after.y);
  EXPECT_EQ(kDown, game->Rules().RequestedDirection());
}

TEST_F(ControlsTest, TheMenuKeyOpensTheMainMenuOfARunningGame) {
  GDKEYLIST keys = HandheldKeys();
  auto game = MakeGame();
  game->StartNewGame(1);
  game->OnKeyDown(keys.vkB, keys);
  GameSnapshot shot = game->Snapshot();
  ASSERT_EQ(1u, shot.panels.size());
  EXPECT_EQ(static_cast<DWORD>(PanelKind::MainMenu), shot.panels[0].kind);
  // Over a running game the menu has five buttons; without a game it has fewer.
  EXPECT_EQ(5u, shot.panels[0].buttons.size());
  // A second press goes nowhere: the menu declines keys, and the game takes none under a panel.
  game->OnKeyDown(keys.vkB, keys);
  EXPECT_EQ(1u, game->Snapshot().panels.size());
}

// A panel that takes every key it is shown, as a menu played by keys will.
class KeyTakingPanel : public Panel {
 public:
  explicit KeyTakingPanel(std::vector<std::pair<DWORD, bool>>& seen)
      : Panel(100, 60, GetModuleHandleW(nullptr)), seen_(seen) {}
  bool OnKey(DWORD key, bool down) override {
    seen_.emplace_back(key, down);
    return true;
  }

 private:
  std::vector<std::pair<DWORD, bool>>& seen_;
};

TEST_F(ControlsTest, TheTopPanelSeesEveryKeyBeforeTheGame) {
  GDKEYLIST keys = HandheldKeys();
  auto game = MakeGame();
  game->StartNewGame(1);
  std::vector<std::pair<DWORD, bool>> seen;
  game->PushPanel(std::make_unique<KeyTakingPanel>(seen));
  const Direction before = game->Rules().RequestedDirection();
  for (DWORD key : {keys.vkLeft, keys.vkB}) {
    game->OnKeyDown(key, keys);
    game->OnKeyUp(key, keys);
  }
  const std::vector<std::pair<DWORD, bool>> expected = {
      {keys.vkLeft, true}, {keys.vkLeft, false}, {keys.vkB, true}, {keys.vkB, false}};
  EXPECT_EQ(expected, seen);
  EXPECT_EQ(before, game->Rules().RequestedDirection());
  EXPECT_EQ(1u, game->Snapshot().panels.size());  // the menu key opened no menu

  // Closed, the panel sees nothing more and the keys are the game's again.
  game->CloseTopPanel();
  game->OnKeyDown(keys.vkLeft, keys);
  EXPECT_EQ(4u, seen.size());
  EXPECT_EQ(kLeft, game->Rules().RequestedDirection());
}

TEST_F(ControlsTest, EveryComparisonIsMadeInOrder) {
  // One code listed as the menu key and as down: both happen.
  GDKEYLIST keys = HandheldKeys();
  keys.vkDown = keys.vkB;
  auto game = MakeGame();
  game->StartNewGame(1);
  // Under a menu that is already open a press changes nothing, so this shows that a menu opened by
  // the press itself does not cut the same press short.
  game->OnKeyDown(keys.vkB, keys);
  EXPECT_TRUE(game->PanelShowing());
  EXPECT_EQ(kDown, game->Rules().RequestedDirection());

  // Listed as down and as left: left, compared last, wins.
  GDKEYLIST twice = HandheldKeys();
  twice.vkLeft = twice.vkDown;
  auto other = MakeGame();
  other->StartNewGame(1);
  other->OnKeyDown(twice.vkDown, twice);
  EXPECT_EQ(kLeft, other->Rules().RequestedDirection());
}

// In the refused cases the earlier request differs from the facing, so a tap that is ignored can
// be told from one that sets the request to the facing.
struct TapCase {
  const char* what;
  Direction facing;
  Direction requestedBefore;
  LONG x, y;  // screen point; a playfield x or y is taken relative to the head's top-left pixel
  bool relativeToHead;
  Direction expected;
};

// The pad picture is 50 pixels square with its corner at (95, 260). The tap at (120, 285) is 25 in
// and 25 down, on both diagonals, and goes to the right triangle. The one at (120, 305) is 25 in
// and 45 down, in the down triangle, which is the way back for a snake facing up, so the earlier
// request stays.
TEST_F(ControlsTest, TapsOnThePadAndBesideTheHeadSteer) {
  const TapCase cases[] = {
      {"pad centre facing up", kUp, kUp, 120, 285, false, kRight},
      {"pad bottom refused facing up", kUp, kLeft, 120, 305, false, kLeft},
      {"pad top facing right", kRight, kRight, 120, 265, false, kUp},
      {"pad left refused facing right", kRight, kDown, 100, 285, false, kDown},
      {"HUD outside the pad", kUp, kUp, 60, 285, false, kUp},
      {"in the head's column facing up", kUp, kUp, 0, -50, true, kUp},
      {"left of the head facing up", kUp, kUp, -1, -50, true, kLeft},
      {"right of the head's left edge facing up", kUp, kUp, 1, -50, true, kRight},
      {"in the head's row facing right", kRight, kRight, 30, 0, true, kRight},
      {"above the head facing right", kRight, kRight, 30, -1, true, kUp},
      {"below the head's top edge facing left", kLeft, kLeft, -30, 1, true, kDown},
      {"left of the head facing down", kDown, kDown, -1, -100, true, kLeft},
  };
  for (const TapCase& c : cases) {
    auto game = RunningGameFacing(c.facing);
    const SnakeCell head = HeadOf(*game);
    // What a tap asks for depends on the head's facing, so a snake that had not really turned
    // would make the case test something else.
    ASSERT_EQ(std::optional<Direction>(c.facing), FacingOfHead(head.sprite)) << c.what;
    game->Rules().SetRequestedDirection(c.requestedBefore);
    // A cell is 10 pixels wide: with the head in column 11 its left edge is x = 110, so an offset
    // of -1 taps 109 and asks for left, while +1 taps 111, still inside the head's cell, and asks
    // for right.
    const LONG x = c.relativeToHead ? head.x * 10 + c.x : c.x;
    const LONG y = c.relativeToHead ? head.y * 10 + c.y : c.y;
    ASSERT_TRUE(y >= 0 && y < 320 && x >= 0 && x < 240) << c.what;
    game->OnStylusDown(x, y);
    game->OnStylusUp(x, y);
    EXPECT_EQ(c.expected, game->Rules().RequestedDirection())
        << c.what << " at (" << x << ", " << y << "), head (" << head.x << ", " << head.y << ")";
  }
}

TEST_F(ControlsTest, TapsSteerNothingBeforeAGameOrUnderAPanel) {
  auto idle = MakeGame();
  // This point asks for right when the snake faces up, so a request still at up shows that the tap
  // was ignored.
  idle->OnStylusDown(120, 285);
  EXPECT_EQ(kUp, idle->Rules().RequestedDirection());

  auto paused = MakeGame();
  paused->StartNewGame(1);
  paused->ShowMainMenu();
  paused->OnStylusDown(120, 285);
  paused->OnStylusUp(120, 285);
  // A point on the playfield, since the menu must block steering beside the head as well as on the
  // pad.
  paused->OnStylusDown(5, 100);
  EXPECT_EQ(kUp, paused->Rules().RequestedDirection());
}

}  // namespace

namespace {

struct FocusLossCase {
  const char* name;
  bool gameRunning;
  bool menuOpen;
  std::size_t panelsAfter;
};

// The desktop tells the game of a focus loss as a press of the menu key (the window layer's
// translation is tried in its own test); through the window procedure it takes a running game
// under its menu, where the snake waits, and leaves everything else as it is.
TEST_F(ControlsTest, FocusLossTakesARunningGameUnderItsMenu) {
  constexpr LPARAM kFirstPress = 1;
  // In a key message the low bits hold the repeat count, bit 30 says the key was down before and
  // bit 31 that it is being released.
  constexpr LPARAM kRelease = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));
  const FocusLossCase cases[] = {
      {"running", true, false, 1},
      {"menu already open", true, true, 1},
      {"no game yet", false, false, 0},
  };
  for (const FocusLossCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = MakeGame();
    // No frame is drawn in this test, so the main menu that follows the title does not open by
    // itself and the case without a game can expect no panel.
    game->EndTitleSoon();
    if (c.gameRunning) game->StartNewGame(1);
    if (c.menuOpen) game->ShowMainMenu();
    const GameSnapshot before = game->Snapshot();

    game->WindowProc(nullptr, WM_KEYDOWN, kMenuKey, kFirstPress);
    game->WindowProc(nullptr, WM_KEYUP, kMenuKey, kRelease);
    // A full second is well past the interval between steps, so a snake that has not moved was
    // held by the menu and not by the pacing.
    clock_.now += 1000;
    game->StepIfDue(clock_.now);

    const GameSnapshot after = game->Snapshot();
    ASSERT_EQ(after.panels.size(), c.panelsAfter);
    if (c.panelsAfter > 0) {
      EXPECT_EQ(after.panels[0].kind, static_cast<DWORD>(PanelKind::MainMenu));
    }
    // A new snake grows with its first step, so a changed length already betrays one. Equal
    // lengths also keep the indexing of the earlier snapshot below within bounds.
    ASSERT_EQ(after.snake.size(), before.snake.size());
    for (std::size_t i = 0; i < after.snake.size(); ++i) {
      EXPECT_EQ(after.snake[i].x, before.snake[i].x);
      EXPECT_EQ(after.snake[i].y, before.snake[i].y);
    }
  }
}

}  // namespace
