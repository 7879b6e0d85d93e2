#pragma once
// A thick snake body drawn along a sampled curve, shaded from the palette in a few flat steps.

#include <vector>

#include "canvas.h"

struct TubePoint {
  double x, y;
  double radius;
};

// Draws the body along `path` (tail first); the head sits at the last point, facing along the
// path's last step.
void DrawSnakeTube(Canvas& canvas, const std::vector<TubePoint>& path);
