// Panel actions on the window thread never overlap a step on the frame thread: each sees a whole
// level. Run under ThreadSanitizer (the tsan preset) this also proves the shared fields race-free.

#include "game/tests/game_fixture.h"
#include "platform/os/tests/paced_thread.h"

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
  int broken = 0;  // counted by the frame thread, read after its last frame was waited for
  CGapiSurface backBuffer;
  backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);

  // Each round's panel action runs beside one frame, paced as the frame timer paces the real one.
  test_threads::PacedThread frames([&] {
    clock_.now += 200;
    game->OnFrame(backBuffer, 0);  // steps, ticks the apple timer, draws the top panel
    while (game->PanelShowing()) game->CloseTopPanel();
    GameSnapshot shot = game->Snapshot();
    // One apple, plus one for each the timer added, until the exit opens.
    int expected = shot.exitOpen ? 0 : 1 + shot.extraApples;
    if (shot.gameRunning && ApplesOnGrid(shot) != expected) ++broken;
    if (shot.snake.empty()) ++broken;
  });
  for (int round = 0; round < 300; ++round) {
    frames.Start();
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
    frames.Await();
  }
  EXPECT_EQ(broken, 0);
}

}  // namespace
