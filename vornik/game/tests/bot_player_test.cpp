/*
 * Checks which move the bot chooses for a given picture of the game: a tap on a panel button, a
 * change of direction or a wait. The snapshots are built by hand from a walled field and stacked
 * panels, so no game runs here. Most tests ask the free function about one snapshot; one feeds a
 * single BotPlayer a series of them, to show that its answers follow the changes.
 */
#include "game/bot_player.h"

#include <gtest/gtest.h>

namespace {

// Buttons are 30 pixels high and start 50 apart from y = 40, all from x = 60 to 180. Their centres
// are therefore at x = 120 and y = 55, 105, 155 and 205, the points the cases expect.
SnapshotPanel PanelWith(DWORD kind, std::vector<DWORD> ids) {
  SnapshotPanel panel;
  panel.kind = kind;
  LONG top = 40;
  for (DWORD id : ids) {
    panel.buttons.push_back({id, {60, top, 180, top + 30}, false});
    top += 50;
  }
  return panel;
}

// The grid is stored column by column, cell (x, y) at 24 * x + y, with a wall all round. The head
// is at (11, 15) with its tail below it, so the snake faces up, direction 0.
GameSnapshot RunningGame() {
  GameSnapshot snapshot;
  snapshot.gameRunning = true;
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y)
      if (x == 0 || x == 23 || y == 0 || y == 23) snapshot.grid[24 * x + y] = 1;
  snapshot.snake = {{11, 15, 125}, {11, 16, 120}};
  snapshot.direction = 0;
  snapshot.requestedDirection = 0;
  return snapshot;
}

TEST(BotPlayer, TapsTheSensibleButtonOfTheTopPanel) {
  const struct {
    const char* name;
    DWORD kind;
    std::vector<DWORD> ids;
    bool gameRunning;
    std::int32_t difficulty;
    DWORD expected;  // 0: waits
    LONG y;
  } cases[] = {
      {"message", 1, {114}, true, 1, 114, 55},
      {"game over", 1, {114}, false, 1, 114, 55},
      {"level complete", 4, {114}, true, 1, 114, 55},
      {"menu without a game", 2, {132, 130, 134}, false, 1, 132, 55},
      {"menu over a game", 2, {132, 130, 136, 142, 134}, true, 1, 142, 205},
      {"easy", 5, {169, 171, 173, 167}, false, 0, 169, 55},
      {"normal", 5, {169, 171, 173, 167}, false, 1, 171, 105},
      {"crazy", 5, {169, 171, 173, 167}, false, 3, 167, 205},
      {"difficulty out of range gives normal", 5, {169, 171, 173, 167}, false, 9, 171, 105},
      {"unknown panel", 3, {114}, false, 1, 0, 0},
      {"button missing", 1, {}, false, 1, 0, 0},
  };
  for (const auto& c : cases) {
    GameSnapshot snapshot = RunningGame();
    snapshot.gameRunning = c.gameRunning;
    // The lower panel offers button 132, so a bot that looked beneath the top one would tap in the
    // cases that expect a wait.
    snapshot.panels = {PanelWith(2, {132}), PanelWith(c.kind, c.ids)};  // only the top counts
    const BotMove move = NextBotMove(snapshot, c.difficulty);
    if (c.expected == 0) {
      EXPECT_EQ(move.kind, BotMove::Kind::Wait) << c.name;
      continue;
    }
    ASSERT_EQ(move.kind, BotMove::Kind::Tap) << c.name;
    EXPECT_EQ(move.buttonId, c.expected) << c.name;
    EXPECT_EQ(move.panelKind, c.kind) << c.name;
    EXPECT_EQ(move.x, 120) << c.name;
    EXPECT_EQ(move.y, c.y) << c.name;
  }
}

TEST(BotPlayer, SteersOnlyWhenTheRequestMustChange) {
  GameSnapshot snapshot = RunningGame();
  snapshot.grid[24 * 11 + 5] = 140;  // straight ahead: the request already points there
  EXPECT_EQ(NextBotMove(snapshot, 1).kind, BotMove::Kind::Wait);

  snapshot.grid[24 * 11 + 5] = 0;
  // Cell (20, 15) lies in the head's row, to its right, so the way there is direction 1 while the
  // request is still 0.
  snapshot.grid[24 * 20 + 15] = 140;
  const BotMove move = NextBotMove(snapshot, 1);
  EXPECT_EQ(move.kind, BotMove::Kind::Steer);
  EXPECT_EQ(move.direction, 1);
}

TEST(BotPlayer, SearchesAgainWhenTheSnakeOrTheGridChanges) {
  BotPlayer bot;
  GameSnapshot snapshot = RunningGame();
  snapshot.grid[24 * 20 + 15] = 140;  // to the right
  EXPECT_EQ(bot.Next(snapshot, 1).direction, 1);
  // Snake and grid stay as they were; the request alone now matches the wanted way, which turns
  // the answer from a steer into a wait.
  snapshot.requestedDirection = 1;
  EXPECT_EQ(bot.Next(snapshot, 1).kind, BotMove::Kind::Wait);

  snapshot.grid[24 * 20 + 15] = 0;  // eaten; the next apple lies to the left
  snapshot.grid[24 * 3 + 15] = 140;
  BotMove move = bot.Next(snapshot, 1);
  EXPECT_EQ(move.kind, BotMove::Kind::Steer);
  EXPECT_EQ(move.direction, 3);

  // The snake moved left and now stands level with an apple straight above it.
  snapshot.requestedDirection = 3;
  snapshot.direction = 3;
  snapshot.grid[24 * 3 + 15] = 0;
  snapshot.grid[24 * 10 + 5] = 140;
  snapshot.snake = {{10, 15, 123}, {11, 15, 118}};
  move = bot.Next(snapshot, 1);
  EXPECT_EQ(move.kind, BotMove::Kind::Steer);
  EXPECT_EQ(move.direction, 0);
  // A bot that has seen earlier snapshots must agree with a search made afresh.
  EXPECT_EQ(move.direction, NextBotMove(snapshot, 1).direction);
}

TEST(BotPlayer, WaitsWithoutAGameOrPanel) {
  GameSnapshot snapshot = RunningGame();
  snapshot.gameRunning = false;
  // With a game running this apple would call for a turn to the right, so the wait comes from the
  // missing game.
  snapshot.grid[24 * 20 + 15] = 140;
  EXPECT_EQ(NextBotMove(snapshot, 1).kind, BotMove::Kind::Wait);
}

}  // namespace
