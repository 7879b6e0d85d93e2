/*
 * Checks how a tap and the snake's heading become a steering direction, and how the heading is
 * read from a head sprite. Two tables of taps go through SteeringForTap, one around the pad and
 * one on the playfield; a third feeds sprites to FacingOfHead. An empty optional means no turn, or
 * no head.
 */
#include "game/steering.h"

#include <gtest/gtest.h>

#include <optional>

#include "rules/snake.h"

namespace {

// Right and bottom are exclusive: x = 144 is inside, x = 145 is not.
constexpr RECT kPad{95, 260, 145, 310};

struct TapCase {
  const char* what;
  LONG x, y;
  // In cells of 10 pixels: column 11 starts at x = 110, row 7 at y = 70.
  std::int32_t headX, headY;
  Direction facing;
  std::optional<Direction> expected;
};

// The pad covers (95, 260)-(145, 310); dx = x - 95, dy = y - 260.
TEST(Steering, PadTrianglesDiagonalsAndEdges) {
  // The expectations follow two tests: dx >= dy leaves top or right, and dx + dy >= 50 leaves
  // right or bottom. Tap (130, 275) gives 35 + 15 = 50, so right; corner (144, 260) gives 49 + 0,
  // one short, so up. Headings vary between rows because a reversal yields no direction.
  const TapCase cases[] = {
      {"centre steers right", 120, 285, 11, 22, kUp, kRight},
      {"top triangle", 120, 265, 11, 22, kUp, kUp},
      {"right triangle", 140, 285, 11, 22, kUp, kRight},
      {"bottom triangle", 120, 305, 11, 22, kLeft, kDown},
      {"left triangle", 100, 285, 11, 22, kUp, kLeft},
      {"main diagonal belongs to the top", 105, 270, 11, 22, kUp, kUp},
      {"main diagonal belongs to the right", 130, 295, 11, 22, kUp, kRight},
      {"other diagonal belongs to the bottom", 105, 300, 11, 22, kLeft, kDown},
      {"other diagonal belongs to the right", 130, 275, 11, 22, kUp, kRight},
      {"top-left corner", 95, 260, 11, 22, kLeft, kUp},
      {"top-right corner", 144, 260, 11, 22, kLeft, kUp},
      {"bottom-left corner", 95, 309, 11, 22, kUp, kLeft},
      {"bottom-right corner", 144, 309, 11, 22, kUp, kRight},
      {"left of the pad", 94, 285, 11, 22, kUp, std::nullopt},
      {"right edge is outside", 145, 285, 11, 22, kUp, std::nullopt},
      {"above the pad on the strip", 120, 259, 11, 22, kUp, std::nullopt},
      {"bottom edge is outside", 120, 310, 11, 22, kUp, std::nullopt},
      {"down is refused facing up", 120, 305, 11, 22, kUp, std::nullopt},
      {"left is refused facing right", 100, 285, 11, 22, kRight, std::nullopt},
      {"right is refused facing left", 120, 285, 11, 22, kLeft, std::nullopt},
      {"up is refused facing down", 120, 265, 11, 22, kDown, std::nullopt},
  };
  for (const TapCase& c : cases) {
    EXPECT_EQ(c.expected, SteeringForTap(c.x, c.y, kPad, c.headX, c.headY, c.facing)) << c.what;
  }
}

// The head's top-left pixel is the dividing line, not its centre.
TEST(Steering, PlayfieldTapsBesideTheHead) {
  // Only the axis across the heading counts: x when facing up or down, y when facing left or
  // right. A tap level with the head's first pixel gives no turn.
  const TapCase cases[] = {
      {"in line facing up", 110, 100, 11, 22, kUp, std::nullopt},
      {"left of the edge facing up", 109, 100, 11, 22, kUp, kLeft},
      {"right of the edge facing up", 111, 100, 11, 22, kUp, kRight},
      {"own column right of the edge", 115, 225, 11, 22, kUp, kRight},
      {"facing down alike", 109, 5, 11, 22, kDown, kLeft},
      {"bottom row of the playfield", 0, 239, 11, 22, kDown, kLeft},
      {"in line facing right", 200, 70, 5, 7, kRight, std::nullopt},
      {"above facing right", 200, 69, 5, 7, kRight, kUp},
      {"below facing right", 0, 71, 5, 7, kRight, kDown},
      {"above facing left", 0, 0, 5, 7, kLeft, kUp},
      {"below facing left", 10, 239, 5, 7, kLeft, kDown},
  };
  for (const TapCase& c : cases) {
    EXPECT_EQ(c.expected, SteeringForTap(c.x, c.y, kPad, c.headX, c.headY, c.facing)) << c.what;
  }
}

TEST(Steering, FacingIsReadFromTheHeadPicture) {
  const struct {
    DWORD sprite;
    std::optional<Direction> facing;
  } cases[] = {{kHeadUp, kUp},     {kHeadRight, kRight},          {kHeadDown, kDown},
               {kHeadLeft, kLeft}, {kStraightDown, std::nullopt}, {0, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(c.facing, FacingOfHead(c.sprite)) << c.sprite;
}

}  // namespace
