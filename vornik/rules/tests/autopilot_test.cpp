/*
 * Checks single decisions of ChooseDirection on small hand-made positions. Each case becomes a
 * bordered grid and a snake listed head first, and the answer must be among the directions the
 * case allows. A second test covers positions with no good answer, where the current direction has
 * to come back.
 */
#include "rules/autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same numbers as the Direction values of the rules.
constexpr std::int32_t kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

// A bordered map; `walls` and `apples` are added inside it.
std::array<std::uint8_t, 576> Grid(const std::vector<GridPoint>& walls,
                                   const std::vector<GridPoint>& apples) {
  std::array<std::uint8_t, 576> grid{};
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y)
      if (x == 0 || x == 23 || y == 0 || y == 23) grid[24 * x + y] = 1;
  // Cells are stored column after column, so (11, 9) is index 24 * 11 + 9 = 273.
  for (const GridPoint& w : walls) grid[24 * w.x + w.y] = 7;
  for (const GridPoint& a : apples) grid[24 * a.x + a.y] = 140;
  return grid;
}

struct Case {
  const char* name;
  std::vector<GridPoint> walls, apples, snake;
  std::int32_t direction, growth;
  bool exitOpen;
  std::vector<std::int32_t> allowed;  // any of these is a right answer
};

TEST(Autopilot, SteersTowardTheNearestGoalWithoutDying) {
  std::vector<GridPoint> pocketWalls;  // a pocket of three cells at the right, open to the left
  for (int y = 9; y <= 13; ++y) pocketWalls.push_back({19, y});
  // Index 2 of the rows 9 to 13 is row 11.
  pocketWalls.erase(pocketWalls.begin() + 2);  // the opening at (19, 11)
  for (int x = 20; x <= 22; ++x) pocketWalls.push_back({x, 10}), pocketWalls.push_back({x, 12});
  // Two directions are allowed where the position favours neither side. With the apple straight
  // behind, turning left or right is equally good. In the pocket case the snake has six cells and
  // five more to come, far more than the three cells inside can hold, so passing the apple by is
  // right. In the last case up is border and down is body, while (3, 1) holds the tail; with no
  // growth pending the tail moves off as the head arrives, so right is the only move that
  // survives.
  const Case cases[] = {
      {"apple straight ahead", {}, {{11, 5}}, {{11, 22}}, kUp, 5, false, {kUp}},
      {"apple to the right at the start", {}, {{20, 22}}, {{11, 22}}, kUp, 5, false, {kRight}},
      {"apple behind: never reverse",
       {},
       {{11, 21}},
       {{11, 10}, {11, 11}},
       kUp,
       0,
       false,
       {kLeft, kRight}},
      {"apple left of a long snake",
       {},
       {{3, 10}},
       {{11, 10}, {11, 11}, {11, 12}, {11, 13}},
       kUp,
       0,
       false,
       {kLeft}},
      {"open exit before an apple", {}, {{11, 12}}, {{12, 3}, {12, 4}}, kUp, 0, true, {kUp}},
      {"exit from the side", {}, {}, {{9, 1}, {9, 2}}, kUp, 0, true, {kRight}},
      {"wall ahead, no apple: turn",
       {{11, 9}},
       {},
       {{11, 10}, {11, 11}},
       kUp,
       0,
       false,
       {kLeft, kRight}},
      {"corner: the only way out", {}, {}, {{1, 1}, {2, 1}}, kLeft, 0, false, {kDown}},
      {"apple in a pocket too small to leave",
       pocketWalls,
       {{21, 11}},
       {{18, 11}, {17, 11}, {16, 11}, {15, 11}, {14, 11}, {13, 11}},
       kRight,
       5,
       false,
       {kUp, kDown}},
      {"the tail leaves the cell the head enters",
       {},
       {},
       {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}},
       kRight,
       0,
       false,
       {kRight}},
  };
  for (const Case& c : cases) {
    const auto grid = Grid(c.walls, c.apples);
    const AutopilotView view{&grid, c.snake, c.direction, c.growth, c.exitOpen};
    const std::int32_t chosen = ChooseDirection(view);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), chosen), c.allowed.end())
        << c.name << ": chose " << chosen;
  }
}

TEST(Autopilot, KeepsItsCourseWhenEveryMoveIsFatal) {
  // Walled in on three sides, the body behind.
  const auto grid = Grid({{10, 9}, {9, 10}, {11, 10}}, {{5, 5}});
  const GridPoint snake[] = {{10, 10}, {10, 11}, {10, 12}};
  EXPECT_EQ(ChooseDirection({&grid, snake, kUp, 0, false}), kUp);
  // An empty snake has no head to steer from, and its direction must come back unchanged.
  EXPECT_EQ(ChooseDirection({&grid, {}, kLeft, 0, false}), kLeft);
}

}  // namespace
