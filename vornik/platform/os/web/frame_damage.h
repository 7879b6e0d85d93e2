#pragma once
// Inside the OS layer, web edition: the part of a frame that differs from the one on the canvas.
// The page draws only that part: the browser then composites a small rectangle, not the display.

#include <cstdint>

struct FrameDamage {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width == 0 || height == 0; }
};

// The smallest rectangle outside which the two display frames (240x320 RGB565, packed rows) are
// equal; empty when they are the same.
FrameDamage ChangedRectangle(const std::uint16_t* frame, const std::uint16_t* shown);
