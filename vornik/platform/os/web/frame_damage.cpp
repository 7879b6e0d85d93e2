/*
 * Compares two frames row by row and widens a bounding box over the rows that differ, skipping
 * equal rows cheaply with memcmp.
 */
#include "platform/os/web/frame_damage.h"

#include <algorithm>
#include <cstring>

#include "platform/os/window/display_size.h"

FrameDamage ChangedRectangle(const std::uint16_t* frame, const std::uint16_t* shown) {
  int top = kDisplayHeight, bottom = 0, left = kDisplayWidth, right = 0;
  for (int y = 0; y < kDisplayHeight; ++y) {
    const std::uint16_t* now = frame + y * kDisplayWidth;
    const std::uint16_t* before = shown + y * kDisplayWidth;
    if (std::memcmp(now, before, kDisplayWidth * sizeof(std::uint16_t)) == 0) continue;
    top = std::min(top, y);
    bottom = y + 1;
    // The row is known to differ, so both scans stop at a differing pixel and need no bounds
    // check.
    int first = 0;
    while (now[first] == before[first]) ++first;
    int end = kDisplayWidth;
    while (now[end - 1] == before[end - 1]) --end;
    left = std::min(left, first);
    right = std::max(right, end);
  }
  if (bottom == 0) return {};
  return {left, top, right - left, bottom - top};
}
