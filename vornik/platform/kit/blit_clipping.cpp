/*
 * Trims copies and fills to the pixels that exist, reporting false when none remain. A copy moves
 * its source and destination origins together, so each kept pixel still lands where the untrimmed
 * copy would have put it.
 */
#include "platform/kit/blit_clipping.h"

#include <algorithm>
#include <cstdint>

bool ClipCopy(LONG x, LONG y, const RECT* sourceRect, int sourceWidth, int sourceHeight,
              int destinationWidth, int destinationHeight, ClippedCopy& out) {
  // 64-bit throughout: coordinate sums of 32-bit extremes must not wrap.
  std::int64_t left = 0, top = 0, right = sourceWidth, bottom = sourceHeight;
  if (sourceRect != nullptr) {
    left = sourceRect->left;
    top = sourceRect->top;
    right = sourceRect->right;
    bottom = sourceRect->bottom;
  }
  std::int64_t dx = x, dy = y;
  if (left < 0) {
    dx -= left;
    left = 0;
  }
  if (top < 0) {
    dy -= top;
    top = 0;
  }
  right = std::min<std::int64_t>(right, sourceWidth);
  bottom = std::min<std::int64_t>(bottom, sourceHeight);
  // Columns hanging off the destination are skipped in the source too: x = -5 with a 20-wide
  // source and a 10-wide destination gives left = 5, dx = 0 and width min(15, 10) = 10.
  if (dx < 0) {
    left -= dx;
    dx = 0;
  }
  if (dy < 0) {
    top -= dy;
    dy = 0;
  }
  std::int64_t width = std::min(right - left, destinationWidth - dx);
  std::int64_t height = std::min(bottom - top, destinationHeight - dy);
  // Must precede the narrowing casts: a positive size proves that the offsets lie within the
  // surfaces and fit an int. On failure `out` is left untouched.
  if (width <= 0 || height <= 0) return false;
  out = {static_cast<int>(dx),  static_cast<int>(dy),    static_cast<int>(left),
         static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool ClipRect(const RECT* rect, int width, int height, RECT& out) {
  out = {0, 0, width, height};
  if (rect != nullptr) {
    out.left = std::max<LONG>(rect->left, 0);
    out.top = std::max<LONG>(rect->top, 0);
    out.right = std::min<LONG>(rect->right, width);
    out.bottom = std::min<LONG>(rect->bottom, height);
  }
  return out.left < out.right && out.top < out.bottom;
}
