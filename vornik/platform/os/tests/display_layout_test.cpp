// Where the display sits in a window of any size, and how window points map back onto it.

#include "platform/os/window/display_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  const char* label;
  int windowWidth, windowHeight;
  // The picture's left, top, width and height in window pixels, as Fit must return them.
  DisplayLayout expected;
  POINT window;   // a point in window pixels
  // May lie outside the display: a point in the letter box maps to a negative coordinate, or to
  // 240 and beyond on the right.
  POINT display;  // where it lands on the 240x320 display
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.label;
}

class DisplayLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DisplayLayoutTable, FitsAndMapsBack) {
  const LayoutCase& c = GetParam();
  DisplayLayout layout = DisplayLayout::Fit(c.windowWidth, c.windowHeight);
  EXPECT_EQ(layout.x, c.expected.x);
  EXPECT_EQ(layout.y, c.expected.y);
  EXPECT_EQ(layout.width, c.expected.width);
  EXPECT_EQ(layout.height, c.expected.height);
  // WindowToDisplay rewrites its arguments in place, so it gets copies of the constant case's
  // point.
  LONG x = c.window.x, y = c.window.y;
  layout.WindowToDisplay(x, y);
  EXPECT_EQ(x, c.display.x);
  EXPECT_EQ(y, c.display.y);
}

// From 240x320 up the scale is a whole number: 719x960 gets 2, not 2.99, leaving margins of (719 -
// 480) / 2 = 119 and 160. Smaller windows shrink the picture in proportion: width 100 gives height
// 100 * 320 / 240 = 133. Mapping back rounds down, also below zero: (59 - 60) * 240 / 480 must
// give -1, since truncating to 0 would put a letter-box point on the display.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLayoutTable,
    ::testing::Values(
        LayoutCase{"exactSize", 240, 320, {0, 0, 240, 320}, {239, 319}, {239, 319}},
        LayoutCase{"doubleLastPixel", 480, 640, {0, 0, 480, 640}, {479, 639}, {239, 319}},
        LayoutCase{"doubleRoundsDown", 480, 640, {0, 0, 480, 640}, {3, 5}, {1, 2}},
        LayoutCase{"wholeScaleOnly", 719, 960, {119, 160, 480, 640}, {119, 160}, {0, 0}},
        LayoutCase{"letterBoxLeftOfPicture", 600, 640, {60, 0, 480, 640}, {59, 0}, {-1, 0}},
        LayoutCase{"letterBoxFarLeft", 600, 640, {60, 0, 480, 640}, {0, 0}, {-30, 0}},
        LayoutCase{"letterBoxAbove", 480, 700, {0, 30, 480, 640}, {0, 29}, {0, -1}},
        LayoutCase{"letterBoxRightOfPicture", 600, 640, {60, 0, 480, 640}, {540, 0}, {240, 0}},
        LayoutCase{"tripleBelow", 720, 1000, {0, 20, 720, 960}, {719, 979}, {239, 319}},
        LayoutCase{"halfSize", 120, 160, {0, 0, 120, 160}, {119, 159}, {238, 318}},
        LayoutCase{"narrowerThanTheDisplay", 100, 320, {0, 93, 100, 133}, {50, 93}, {120, 0}},
        LayoutCase{"lowerThanTheDisplay", 240, 160, {60, 0, 120, 160}, {60, 80}, {0, 160}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DisplayLayoutEmpty, LeavesPointsAlone) {
  DisplayLayout empty;
  LONG x = 17, y = -4;
  empty.WindowToDisplay(x, y);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, -4);
}

}  // namespace
