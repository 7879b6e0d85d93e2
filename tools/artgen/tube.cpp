/*
 * Paints the snake pixel by pixel rather than stamping discs. Each canvas pixel looks for the path
 * sample it lies deepest in, and its offset across the path and the distance from the tail choose
 * one flat colour. The head, eyes and tongue are then drawn over the body's end, all scaled by the
 * last sample's radius.
 */
#include "tube.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "palette.h"

namespace {

using namespace palette;

// Colour of a body pixel: `across` from -1 to 1 over the body's width (negative towards the
// light), `along` the distance from the tail in pixels.
Rgba BodyColour(double across, double along, double radius) {
  // Keeps the outline about 1.3 pixels wide at any thickness: it starts at 0.88 for radius 11, but
  // already at 0.19 for radius 1.6.
  const double edge = 1.0 - 1.3 / radius;
  if (std::abs(across) > edge) return kSnakeOutline;
  // Spots sit 8, 24, 40 and so on pixels from the tail. Their half-length shrinks from 2.2 on the
  // centre line to about 0.5 at the sides.
  const double spot = std::fmod(along, 16.0);
  if (radius > 5 && std::abs(across) < 0.28 && std::abs(spot - 8) < 2.2 - 6 * std::abs(across))
    return kSnakeSpot;
  if (across < -0.45 && across > -0.75) return kSnakeLight;
  if (across > 0.45) return kSnakeDark;
  return kSnake;
}

}  // namespace

// Needs at least four samples, with positive radii and no two neighbours at the same place,
// because the code divides by radii and by distances between samples.
void DrawSnakeTube(Canvas& canvas, const std::vector<TubePoint>& path) {
  std::vector<double> along(path.size(), 0.0);
  for (std::size_t i = 1; i < path.size(); ++i)
    along[i] = along[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);

  double max_r = 0;
  for (const TubePoint& p : path) max_r = std::max(max_r, p.radius);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // The nearest sample whose disc covers the pixel, by relative depth into the disc.
      double best = std::numeric_limits<double>::max();
      std::size_t best_i = 0;
      for (std::size_t i = 0; i < path.size(); ++i) {
        const double dx = px - path[i].x, dy = py - path[i].y;
        // A cheap rejection by the largest radius, sparing most distant samples the square root.
        if (std::abs(dx) > max_r || std::abs(dy) > max_r) continue;
        // Depth is relative so that thick and thin parts compare fairly: 5 pixels into radius 10
        // (0.5) beats 3 pixels into radius 4 (0.75).
        const double rel = std::hypot(dx, dy) / path[i].radius;
        if (rel < best) {
          best = rel;
          best_i = i;
        }
      }
      if (best > 1.0) continue;
      // The direction runs to the next sample; the last sample has none and uses the step leading
      // to it.
      const std::size_t j = best_i + 1 < path.size() ? best_i + 1 : best_i;
      const std::size_t k = j == best_i ? best_i - 1 : best_i;
      const double tx = path[j].x - path[k].x, ty = path[j].y - path[k].y;
      const double len = std::hypot(tx, ty);
      // Signed distance across the body; the light comes from the upper left.
      const double nx = -ty / len, ny = tx / len;
      double side = ((px - path[best_i].x) * nx + (py - path[best_i].y) * ny) / path[best_i].radius;
      if (nx + ny > 0) side = -side;
      canvas.Set(x, y, BodyColour(side, along[best_i], path[best_i].radius));
    }

  // The head: a rounded wedge a little wider than the neck, with eyes and tongue.
  const TubePoint& end = path.back();
  // Three steps back, which gives a steadier heading than the very last step alone.
  const TubePoint& before = path[path.size() - 4];
  double dx = end.x - before.x, dy = end.y - before.y;
  const double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  const double r = end.radius;
  const double hx = end.x + dx * r * 0.6, hy = end.y + dy * r * 0.6;
  for (int y = static_cast<int>(hy - 3 * r); y < hy + 3 * r; ++y)
    for (int x = static_cast<int>(hx - 3 * r); x < hx + 3 * r; ++x) {
      const double ox = x + 0.5 - hx, oy = y + 0.5 - hy;
      // An ellipse 1.45 r long and 1.2 r wide to each side of its centre; a runs along the
      // heading, c across it, negative on the snake's left.
      const double a = (ox * dx + oy * dy) / (1.45 * r), c = (-ox * dy + oy * dx) / (1.2 * r);
      const double d = a * a + c * c;
      if (d > 1.0) continue;
      Rgba colour =
          d > 0.8 ? kSnakeOutline : (c < -0.35 ? kSnakeLight : (c > 0.5 ? kSnakeDark : kSnake));
      canvas.Set(x, y, colour);
    }
  for (int s : {-1, 1}) {
    const double ex = hx + dx * r * 0.45 - dy * s * r * 0.55;
    const double ey = hy + dy * r * 0.45 + dx * s * r * 0.55;
    canvas.FillEllipse(ex, ey, r * 0.36, r * 0.36, kInk);
    canvas.FillEllipse(ex, ey, r * 0.28, r * 0.28, kWhite);
    // The pupil looks ahead yet stays inside the white: 0.12 + 0.15 is less than 0.28.
    canvas.FillEllipse(ex + dx * r * 0.12, ey + dy * r * 0.12, r * 0.15, r * 0.15, kInk);
  }
  // A forked tongue.
  for (double t = 0; t < r * 1.1; t += 0.25) {
    const double tx = hx + dx * (1.45 * r + t), ty = hy + dy * (1.45 * r + t);
    if (t < r * 0.7) {
      canvas.Set(static_cast<int>(tx), static_cast<int>(ty), kTongue);
    } else {
      const double f = t - r * 0.7;
      for (int s : {-1, 1})
        canvas.Set(static_cast<int>(tx - dy * s * f), static_cast<int>(ty + dx * s * f), kTongue);
    }
  }
}
