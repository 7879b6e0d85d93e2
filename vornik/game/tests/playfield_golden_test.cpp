// One composed playfield compared pixel for pixel with its reviewed reference: the walls of map 2,
// two apples, and a snake with bends, a head and a tail.

#include "game/tests/game_fixture.h"
#include "screens/testing/golden_image.h"

namespace {

TEST_F(GameTest, GoldenComposedPlayfield) {
  auto game = MakeGame();
  game->StartNewGame(1);
  game->AdvanceLevel();
  const Direction moves[] = {kUp, kUp, kUp, kUp, kLeft, kLeft, kLeft, kUp, kUp, kRight};
  for (Direction d : moves) {
    game->Rules().SetRequestedDirection(d);
    clock_.now += 150;
    game->StepGame();
  }
  clock_.now += 16000;
  game->TickAppleTimer();  // a second apple
  ASSERT_FALSE(game->PanelShowing());
  GameSnapshot shot = game->Snapshot();
  ASSERT_EQ(shot.snake.size(), 6u);
  ASSERT_EQ(shot.extraApples, 1);
  game->StepGame();  // redraws the picture with both apples
  EXPECT_TRUE(golden::MatchesReference(game->Rules().Picture().playfieldSurface,
                                       "game/tests/golden/playfield.png"));
}

}  // namespace
