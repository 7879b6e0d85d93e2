#pragma once
// Clipping of copies and fills against both surfaces, safe for any coordinates.

#include "platform/os/types.h"

// A copy that lies wholly inside source and destination.
struct ClippedCopy {
  int destinationX = 0, destinationY = 0;
  int sourceX = 0, sourceY = 0;
  int width = 0, height = 0;
};

// The part of `sourceRect` (null: the whole source) copied to (x, y) that exists in the source
// and fits in the destination. False when nothing is left, including inverted rectangles.
bool ClipCopy(LONG x, LONG y, const RECT* sourceRect, int sourceWidth, int sourceHeight,
              int destinationWidth, int destinationHeight, ClippedCopy& out);

// `rect` (null: all) intersected with a surface; false when empty.
bool ClipRect(const RECT* rect, int width, int height, RECT& out);
