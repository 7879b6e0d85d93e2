#pragma once
// Where a tap steers the snake: the four triangles of the HUD's steering pad, and the playfield
// beside the head. Pure geometry, the one source of truth for every caller.

#include <optional>

#include "game/layout.h"
#include "platform/os/types.h"
#include "rules/grid.h"

constexpr bool InsideArea(const RECT& area, LONG x, LONG y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// The direction the head faces, read from its picture; none for a picture that is not a head.
std::optional<Direction> FacingOfHead(DWORD headSprite);

// The request a tap at (x, y) on screen makes, given the steering pad's area (a square, left and
// top inclusive), the head's cell and its facing; none when the tap asks for nothing: outside the
// pad on the strip, in line with the head, or the pad's way back.
std::optional<Direction> SteeringForTap(LONG x, LONG y, const RECT& pad, std::int32_t headX,
                                        std::int32_t headY, Direction facing);
