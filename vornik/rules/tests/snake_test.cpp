// The snake's movement, growth, pieces and self-collision.

#include "rules/snake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Moves a snake with no map around it, so walls and collisions never stop it. The start is the
// cell (11, 22), heading up.
CSnake MovedSnake(const std::vector<Direction>& moves) {
  CSnake snake;
  snake.Reset();
  for (Direction d : moves) snake.Move(d);
  return snake;
}

TEST(SnakeTest, ResetLeavesOneHeadAtTheStartWithFiveCellsToGrow) {
  // Two moves first, so that Reset has a length, a direction and some used growth to undo.
  CSnake snake = MovedSnake({kRight, kRight});
  snake.Reset();
  ASSERT_EQ(snake.Length(), 1u);
  EXPECT_EQ(snake.Head().x, 11);
  EXPECT_EQ(snake.Head().y, 22);
  EXPECT_EQ(snake.Head().sprite, kHeadUp);
  EXPECT_EQ(snake.CurrentDirection(), kUp);
  EXPECT_EQ(snake.PendingGrowth(), 5);
}

// Each of the first five moves uses one unit of pending growth and keeps the tail. From the sixth
// on, the tail cell goes as the head advances, so the length stays 6.
TEST(SnakeTest, FiveMovesGrowToSixCellsAndTheSixthKeepsSix) {
  CSnake snake;
  snake.Reset();
  const std::size_t lengths[] = {2, 3, 4, 5, 6, 6, 6};
  for (std::size_t expected : lengths) {
    snake.Move(kUp);
    EXPECT_EQ(snake.Length(), expected);
  }
  EXPECT_EQ(snake.Head().y, 22 - 7);
}

// After five moves the last cell is still the start cell, which was a head and then became a body
// piece. The sixth move removes it, and the cell before it takes a tail piece.
TEST(SnakeTest, LastCellKeepsItsBodyPieceUntilTheFirstTailRemoval) {
  CSnake snake = MovedSnake({kUp, kUp, kUp, kUp, kUp});
  EXPECT_EQ(snake.Cells().back().sprite, kStraightDown);
  snake.Move(kUp);
  EXPECT_EQ(snake.Cells().back().sprite, kTailBodyAbove);
}

// A request for the opposite direction does not cost a move: the snake still advances from row 22
// to 21 in its old direction.
TEST(SnakeTest, TurningBackGoesStraightOn) {
  CSnake snake = MovedSnake({kDown});
  EXPECT_EQ(snake.CurrentDirection(), kUp);
  EXPECT_EQ(snake.Head().y, 21);
  EXPECT_EQ(snake.Head().sprite, kHeadUp);
  EXPECT_EQ(snake.Cells()[1].sprite, kStraightDown);
}

struct TurnCase {
  Direction from, to;
  DWORD body, head;
};

// The body piece depends on which two sides it joins, so two turns share each corner: up to right
// and left to down both join the right and lower sides and give 121. The head piece depends on the
// new direction alone.
TEST(SnakeTest, OldHeadGetsTheBodyPieceOfItsTurn) {
  const TurnCase cases[] = {
      {kUp, kUp, 120, 125},      {kUp, kRight, 121, 124},    {kUp, kLeft, 119, 123},
      {kRight, kUp, 116, 125},   {kRight, kRight, 118, 124}, {kRight, kDown, 119, 122},
      {kDown, kRight, 117, 124}, {kDown, kDown, 120, 122},   {kDown, kLeft, 116, 123},
      {kLeft, kUp, 117, 125},    {kLeft, kDown, 121, 122},   {kLeft, kLeft, 118, 123},
  };
  for (const TurnCase& c : cases) {
    // Reach direction `from` first: up needs nothing, down goes by the right.
    std::vector<Direction> moves;
    // The snake starts heading up, so down cannot be asked for directly; it would be ignored as a
    // turn back.
    if (c.from == kDown)
      moves = {kRight, kDown};
    else if (c.from != kUp)
      moves = {c.from};
    moves.push_back(c.to);
    CSnake snake = MovedSnake(moves);
    // Cells run from head to tail, so index 1 is the cell the head has just left.
    EXPECT_EQ(snake.Cells()[1].sprite, c.body) << c.from << " to " << c.to;
    EXPECT_EQ(snake.Head().sprite, c.head) << c.from << " to " << c.to;
  }
}

struct TailCase {
  std::vector<Direction> moves;
  DWORD tail;
};

// The tail is named after the side its neighbour is on. In the last case the tail is (12, 22) and
// the next cell (12, 23) lies below it.
TEST(SnakeTest, TailPiecePointsAwayFromItsNeighbourTowardTheHead) {
  // Six moves: the first tail removal makes the first move's cell the tail.
  const TailCase cases[] = {
      {{kUp, kUp, kUp, kUp, kUp, kUp}, kTailBodyAbove},
      {{kRight, kRight, kRight, kRight, kRight, kRight}, kTailBodyRight},
      {{kLeft, kLeft, kLeft, kLeft, kLeft, kLeft}, kTailBodyLeft},
      {{kRight, kDown, kDown, kDown, kDown, kDown}, kTailBodyBelow},
  };
  for (const TailCase& c : cases) {
    CSnake snake = MovedSnake(c.moves);
    ASSERT_EQ(snake.Length(), 6u);
    // The second move labels the case, because two cases share the same first move.
    EXPECT_EQ(snake.Cells().back().sprite, c.tail) << c.moves[1];
  }
}

// The cells are (11, 22), (11, 21), (11, 20), (12, 20), (12, 21) and (12, 22), so a move left
// enters the start cell. Without growth the tail leaves it in that same move; with one unit of
// growth the tail stays and is hit.
TEST(SnakeTest, HeadMayFollowTheTailOnlyWhenTheSnakeIsNotGrowing) {
  // Six cells in a 2x3 loop: the head's next cell is the one the tail leaves.
  CSnake snake = MovedSnake({kUp, kUp, kRight, kDown, kDown});
  ASSERT_EQ(snake.Length(), 6u);
  ASSERT_EQ(snake.PendingGrowth(), 0);
  CSnake growing = snake;
  snake.Move(kLeft);
  EXPECT_FALSE(snake.HitsItself());
  growing.AddGrowth(1);
  growing.Move(kLeft);
  EXPECT_TRUE(growing.HitsItself());
}

TEST(SnakeTest, CoversEveryCellFromHeadToTail) {
  CSnake snake = MovedSnake({kUp, kRight});
  EXPECT_TRUE(snake.Covers(11, 22));
  EXPECT_TRUE(snake.Covers(11, 21));
  EXPECT_TRUE(snake.Covers(12, 21));
  // The cell (12, 22) touches the snake on two sides but is not part of it.
  EXPECT_FALSE(snake.Covers(12, 22));
}

}  // namespace
