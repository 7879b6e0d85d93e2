// Apples land only on free cells of columns 1-21 and rows 1-21, and placing one always ends.

#include "rules/apple_placement.h"

#include <gtest/gtest.h>

#include "platform/os/threads/clock.h"
#include "rules/tests/rules_fixture.h"

namespace {

class ApplePlacementTest : public ::testing::Test {
 protected:
  // Every test starts from the same seed.
  void SetUp() override { UseRandomSeed(11); }
  void TearDown() override { UseRandomSeed(0); }
  Grid grid_{};
  CSnake snake_;
};

TEST_F(ApplePlacementTest, NeverOnColumnOrRowTwentyTwoAWallAnAppleOrTheSnake) {
  snake_.Reset();
  // Five moves use up the five cells of starting growth, so the snake covers column 11 from row 17
  // to row 22.
  for (int i = 0; i < 5; ++i) snake_.Move(kUp);
  grid_[CellIndex(5, 5)] = 7;
  grid_[CellIndex(6, 6)] = kAppleCell;
  for (int i = 0; i < 2000; ++i) {
    // Each round places into a fresh copy. The field never fills up, and `grid_` stays as the
    // picture to compare with, so that exactly one differing cell can be demanded.
    Grid grid = grid_;
    ASSERT_TRUE(PlaceApple(grid, snake_));
    int placed = -1;
    for (int cell = 0; cell < kCellCount; ++cell) {
      if (grid[cell] != grid_[cell]) {
        ASSERT_EQ(placed, -1) << "two cells changed";
        placed = cell;
      }
    }
    ASSERT_NE(placed, -1);
    // Undoes CellIndex: index 125 gives x = 5 and y = 5.
    int x = placed / kGridSize, y = placed % kGridSize;
    EXPECT_EQ(grid[placed], kAppleCell);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 21);
    EXPECT_LE(y, 21);
    EXPECT_FALSE(snake_.Covers(x, y));
  }
}

struct CrowdedCase {
  int freeX, freeY;  // the one free cell, or -1
};

TEST_F(ApplePlacementTest, EndsOnACrowdedFieldWithTheLastFreeCellOrNone) {
  const CrowdedCase cases[] = {{1, 1}, {21, 21}, {13, 4}, {-1, -1}};
  for (const CrowdedCase& c : cases) {
    Grid grid{};
    grid.fill(7);
    // Row 22 stays empty in every case. With no other cell free, placing must still fail although
    // these cells are open.
    for (int x = 0; x < kGridSize; ++x) grid[CellIndex(x, 22)] = kEmptyCell;  // never drawn
    if (c.freeX >= 0) grid[CellIndex(c.freeX, c.freeY)] = kEmptyCell;
    // Without Reset the snake has no cells, so it takes up nothing.
    CSnake nowhere;
    bool placed = PlaceApple(grid, nowhere);
    EXPECT_EQ(placed, c.freeX >= 0) << c.freeX;
    if (placed) {
      EXPECT_EQ(grid[CellIndex(c.freeX, c.freeY)], kAppleCell);
    }
    for (int x = 0; x < kGridSize; ++x) EXPECT_EQ(grid[CellIndex(x, 22)], kEmptyCell);
  }
}

TEST_F(ApplePlacementTest, CountsTheSnakeAsTaken) {
  Grid grid{};
  grid.fill(7);
  grid[CellIndex(11, 21)] = kEmptyCell;  // under the snake after one move
  grid[CellIndex(3, 3)] = kEmptyCell;
  CSnake snake;
  snake.Reset();
  // Growth keeps the tail in place, so the snake now covers (11, 22) and (11, 21). That leaves (3,
  // 3) as the one cell an apple can take.
  snake.Move(kUp);
  ASSERT_TRUE(PlaceApple(grid, snake));
  EXPECT_EQ(grid[CellIndex(3, 3)], kAppleCell);
  EXPECT_EQ(grid[CellIndex(11, 21)], kEmptyCell);
}

}  // namespace
