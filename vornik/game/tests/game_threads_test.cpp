// Panel actions on the window thread never overlap a step on the frame thread: each sees a whole
// level. Run under ThreadSanitizer (the tsan preset) this also proves the shared fields race-free.

#include <thread>

#include "game/tests/game_fixture.h"

namespace {

int ApplesOnGrid(const GameSnapshot& shot) {
  int apples = 0;
  for (std::uint8_t cell : shot.grid) apples += cell == kAppleCell;
  return apples;
}

TEST_F(GameTest, PanelActionsAndStepsSeeOnlyWholeLevels) {
  auto game = MakeGame();
  game->SetEventListener(nullptr);
  game->EndTitleSoon();
  game->StartNewGame(3);
  std::atomic<bool> done{false};
  std::atomic<int> broken{0};
  std::atomic<int> steps{0};

  std::thread frames([&] {
    CGapiSurface backBuffer;
    backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
    while (!done) {
      clock_.now += 200;
      game->OnFrame(backBuffer, 0);  // steps, ticks the apple timer, draws the top panel
      ++steps;
      while (game->PanelShowing()) game->CloseTopPanel();
      GameSnapshot shot = game->Snapshot();
      // One apple, plus one for each the timer added, until the exit opens.
      int expected = shot.exitOpen ? 0 : 1 + shot.extraApples;
      if (shot.gameRunning && ApplesOnGrid(shot) != expected) ++broken;
      if (shot.snake.empty()) ++broken;
    }
  });
  for (int round = 0; round < 300; ++round) {
    switch (round % 3) {
      case 0:
        game->StartNewGame(round % 4);
        break;
      case 1:
        game->AdvanceLevel();
        break;
      case 2:
        game->LoadSavedGame();
        break;  // nothing saved: a main menu
    }
    game->Rules().SetRequestedDirection(static_cast<Direction>(round % 4));
    if (round % 7 == 0) game->ShowMainMenu();
    std::this_thread::yield();
  }
  while (steps < 300) std::this_thread::yield();
  done = true;
  frames.join();
  EXPECT_EQ(broken, 0);
}

}  // namespace
