#include "game/steering.h"

#include "rules/snake.h"

std::optional<Direction> FacingOfHead(DWORD headSprite) {
  switch (headSprite) {
    case kHeadUp:
      return kUp;
    case kHeadRight:
      return kRight;
    case kHeadDown:
      return kDown;
    case kHeadLeft:
      return kLeft;
    default:
      return std::nullopt;
  }
}

namespace {

// The pad is cut along both diagonals; each diagonal belongs to the right triangle, and the one
// from top-left to bottom-right also to the top triangle.
Direction PadTriangle(LONG dx, LONG dy, LONG size) {
  if (dy > dx) return dx >= size - dy ? kDown : kLeft;
  return dy >= size - dx ? kRight : kUp;
}

}  // namespace

std::optional<Direction> SteeringForTap(LONG x, LONG y, const RECT& pad, std::int32_t headX,
                                        std::int32_t headY, Direction facing) {
  if (y >= kHudTop) {
    if (!InsideArea(pad, x, y)) return std::nullopt;
    const Direction wanted = PadTriangle(x - pad.left, y - pad.top, pad.right - pad.left);
    if (wanted == Opposite(facing)) return std::nullopt;
    return wanted;
  }
  // Compared with the head cell's top-left pixel, not its centre.
  if (facing == kUp || facing == kDown) {
    const LONG edge = kCellPixels * headX;
    if (x < edge) return kLeft;
    if (x > edge) return kRight;
    return std::nullopt;
  }
  const LONG edge = kCellPixels * headY;
  if (y < edge) return kUp;
  if (y > edge) return kDown;
  return std::nullopt;
}
