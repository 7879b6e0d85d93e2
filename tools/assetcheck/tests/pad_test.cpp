// Pad image i lights the triangle of direction i (up, right, down, left) and no other.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "png_io.h"
#include "resource_files.h"

namespace {

// The triangle between the diagonals that a pixel of the 50x50 pad lies in: 0 up .. 3 left.
int Triangle(int x, int y) {
  const int dx = 2 * x + 1 - 50, dy = 2 * y + 1 - 50;
  if (std::abs(dy) > std::abs(dx)) return dy < 0 ? 0 : 2;
  return dx > 0 ? 1 : 3;
}

bool Red(Rgba c) {
  return c.r > 150 && c.g < 110 && c.b < 110;
}

struct PadRow {
  int id;
  int lit;
};

class PadImages : public testing::TestWithParam<PadRow> {};

TEST_P(PadImages, LightsOnlyItsOwnTriangle) {
  const Canvas pad = ReadPng(ResourcePath(ManifestFile("BUTTONS", GetParam().id)));
  std::array<int, 4> red{};
  for (int y = 0; y < pad.height(); ++y)
    for (int x = 0; x < pad.width(); ++x)
      if (Red(pad.At(x, y))) ++red[Triangle(x, y)];
  for (int d = 0; d < 4; ++d) {
    if (d == GetParam().lit) {
      EXPECT_GT(red[d], 200) << "direction " << d;
    } else {
      EXPECT_EQ(red[d], 0) << "direction " << d;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, PadImages,
                         testing::Values(PadRow{149, 0}, PadRow{148, 1}, PadRow{146, 2},
                                         PadRow{147, 3}));

}  // namespace
