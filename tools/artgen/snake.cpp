#include "snake.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "palette.h"
#include "pixel_map.h"

namespace {

using namespace palette;

constexpr int kCell = 10;
constexpr double kBandLow = 2.0, kBandHigh = 8.0;  // the band covers pixel rows 2..7

// Colour across the band, t from 0 at one side to 1 at the other. The profile is symmetric, with
// the highlight along the middle, so a piece turned any way meets its neighbours pixel for pixel.
Rgba BandColour(double t) {
  const double centre = std::abs(t - 0.5);
  if (centre > 1.0 / 3) return kSnakeOutline;
  if (centre < 1.0 / 6) return kSnakeLight;
  return kSnake;
}

Canvas StraightHorizontal() {
  Canvas piece(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const double v = y + 0.5;
      if (v > kBandLow && v < kBandHigh) piece.Set(x, y, BandColour((v - kBandLow) / 6));
    }
  piece.Set(4, 4, kSnakeSpot);
  piece.Set(5, 4, kSnakeSpot);
  return piece;
}

// The bend between the left and the top neighbour: a quarter ring around the top-left corner.
Canvas BendLeftTop() {
  Canvas piece(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const double r = std::hypot(x + 0.5, y + 0.5);
      if (r > kBandLow && r < kBandHigh) piece.Set(x, y, BandColour((r - kBandLow) / 6));
    }
  piece.Set(3, 3, kSnakeSpot);
  return piece;
}

// The head moving right: the body comes in from the left edge.
Canvas HeadRight() {
  return FromPixelMap(
      {
          "..........",
          "..ooooo...",
          "oosssssoo.",
          "ssssWPsso.",
          "LLLLLsssoT",
          "LLLLLsssoT",
          "ssssWPsso.",
          "oodddddoo.",
          "..ooooo...",
          "..........",
      },
      {{'o', kSnakeOutline},
       {'d', kSnakeDark},
       {'s', kSnake},
       {'L', kSnakeLight},
       {'W', kWhite},
       {'P', kInk},
       {'T', kTongue}});
}

// The tail whose body goes on to the right: the band narrows to a point on the left.
Canvas TailRight() {
  Canvas piece(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const double along = (x + 0.5) / kCell;  // 0 at the tip, 1 where the body goes on
      const double half = 0.6 + 2.4 * std::sqrt(along);
      const double offset = y + 0.5 - 5.0;
      if (std::abs(offset) < half) piece.Set(x, y, BandColour(0.5 + offset / (2 * half)));
    }
  return piece;
}

Canvas Turned(Canvas piece, int quarters) {
  for (int i = 0; i < quarters; ++i) piece = RotatedClockwise(piece);
  return piece;
}

}  // namespace

Canvas MakeSnakeSprite(int id) {
  switch (id) {
    case 116:
      return BendLeftTop();
    case 117:
      return Turned(BendLeftTop(), 1);  // top and right
    case 118:
      return StraightHorizontal();
    case 119:
      return Turned(BendLeftTop(), 3);  // left and bottom
    case 120:
      return Turned(StraightHorizontal(), 1);
    case 121:
      return Turned(BendLeftTop(), 2);  // right and bottom
    case 122:
      return Turned(HeadRight(), 1);  // moving down
    case 123:
      return Turned(HeadRight(), 2);  // moving left
    case 124:
      return HeadRight();
    case 125:
      return Turned(HeadRight(), 3);  // moving up
    case 126:
      return Turned(TailRight(), 1);  // body below
    case 127:
      return Turned(TailRight(), 2);  // body to the left
    case 128:
      return TailRight();
    case 129:
      return Turned(TailRight(), 3);  // body above
  }
  throw std::invalid_argument("no snake sprite " + std::to_string(id));
}
