/*
 * Paints the title picture back to front on one canvas: field, fireflies, name, snake, apple and
 * caption, with the stone border last. The snake's curve is sampled here, given its taper, and
 * handed to the tube drawing, which adds the head at the curve's end. Positions are fixed or come
 * from a constant seed, so the same tiles and apple give the same picture.
 */
#include "title.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "glyphs.h"
#include "palette.h"
#include "tube.h"

namespace {

using namespace palette;

constexpr int kW = 240, kH = 320, kTile = 10;

void Ground(Canvas& c) {
  // The playfield's own grid, dark green, lit towards the middle.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The light centres on (120, 144) and fades out at a scaled distance of 1 / 2.2, about 109
      // pixels sideways or 145 up and down.
      const double dx = (x - kW / 2.0) / kW, dy = (y - kH * 0.45) / kH;
      const double glow = std::clamp(1.0 - 2.2 * std::hypot(dx, dy), 0.0, 1.0);
      Rgba base = Mix(Hex(0x07160f), Hex(0x1c4a2c), glow);
      if (((x / kTile) + (y / kTile)) % 2 == 0) base = Shade(base, 1.08);
      c.Set(x, y, base);
    }
}

// Fireflies over the dark field, placed by a fixed-seed generator so the picture never changes.
void Fireflies(Canvas& c) {
  std::uint32_t state = 0x5eed1e55u;
  auto next = [&](int range) {
    // The generator relies on unsigned wrap-around; the shift drops the low bits, which repeat
    // with short periods.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 22; ++i) {
    // x stays within 14 to 225 and y within 14 to 305, so the halo keeps clear of the 10-pixel
    // border.
    const int x = 14 + next(kW - 28), y = 14 + next(kH - 28);
    const Rgba glow = Hex(0xd8f070);
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      c.Set(x + dx, y + dy, Mix(c.At(x + dx, y + dy), glow, 0.35));
    c.Set(x, y, Hex(0xf4ffc0));
  }
}

void StoneBorder(Canvas& c, const Canvas& tiles) {
  auto tile = [&](int k, int col, int row) {
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        const Rgba p = tiles.At((k - 1) * kTile + x, y);
        if (p.a) c.Set(col * kTile + x, row * kTile + y, p);
      }
  };
  const int cols = kW / kTile, rows = kH / kTile;
  for (int x = 1; x < cols - 1; ++x) {
    tile(2, x, 0);
    tile(2, x, rows - 1);
  }
  for (int y = 1; y < rows - 1; ++y) {
    tile(1, 0, y);
    tile(1, cols - 1, y);
  }
  // Tiles 3 to 6 run clockwise from the top left; the loops above leave these four cells free.
  tile(3, 0, 0);
  tile(4, cols - 1, 0);
  tile(5, cols - 1, rows - 1);
  tile(6, 0, rows - 1);
}

// The name in large bold italic capitals with a dark outline, a drop shadow and a warm gradient.
void Logo(Canvas& c, int top) {
  const TextStyle style{.bold = true, .italic = true, .scale = 5};
  const char* name = "Vornik";
  const int w = TextWidth(name, style);
  const int left = (kW - w) / 2;
  // Outline and fill both ask this mask which pixels belong to a letter. Mask row 10 lands on
  // canvas row `top`.
  Canvas mask(kW, 80);
  DrawText(mask, left, 10, name, style, kWhite);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < kW; ++x) {
      if (!mask.At(x, y).a) continue;
      for (int oy = -2; oy <= 5; ++oy)
        for (int ox = -2; ox <= 5; ++ox) {
          const bool shadow = ox > 2 || oy > 2;
          c.Set(x + ox, top + y + oy - 10, shadow ? Hex(0x03080a) : kInk);
        }
    }
  // The fill needs its own pass, since the dark squares of the first also cover neighbouring
  // letter pixels.
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < kW; ++x) {
      if (!mask.At(x, y).a) continue;
      const double t = (y - 10) / 45.0;
      Rgba fill = Mix(kYellowLight, kYellow, t * 1.6);
      // Takes over from mask row 38 (28 / 45 = 0.622), where the first gradient has all but
      // reached kYellow (0.62 * 1.6 = 0.992).
      if (t > 0.62) fill = Mix(kYellow, Hex(0xe07818), (t - 0.62) * 2.6);
      // A thin light line across the top of each letter.
      if (!mask.Contains(x, y - 1) || !mask.At(x, y - 1).a) fill = Hex(0xfff6d0);
      c.Set(x, top + y - 10, fill);
    }
}

// A Catmull-Rom curve through hand-placed points: in from the lower left, one loop back and
// up towards the apple.
std::vector<TubePoint> SnakePath() {
  const double points[][2] = {{14, 296},  {40, 292},  {100, 286}, {160, 276}, {196, 252},
                              {196, 218}, {160, 200}, {100, 196}, {60, 180},  {52, 150},
                              {78, 130},  {124, 124}, {150, 128}, {170, 131}};
  constexpr int kPoints = sizeof points / sizeof points[0];
  constexpr int kSteps = 60;
  std::vector<TubePoint> path;
  // Thirteen segments of 60 samples make 780 points. t stops at 59/60, so a joint is sampled once,
  // as the start of the next segment; a repeated point would leave the tube without a direction
  // there.
  for (int seg = 0; seg + 1 < kPoints; ++seg) {
    const auto& p0 = points[std::max(seg - 1, 0)];
    const auto& p1 = points[seg];
    const auto& p2 = points[seg + 1];
    const auto& p3 = points[std::min(seg + 2, kPoints - 1)];
    for (int i = 0; i < kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps, t2 = t * t, t3 = t2 * t;
      auto at = [&](int k) {
        return 0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                      (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                      (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3);
      };
      path.push_back({at(0), at(1), 0});
    }
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    const double s = static_cast<double>(i) / (path.size() - 1);
    // Grows from 1.6 at the tail to 11 at 40% of the samples, then stays; at 10% it is 1.6 + 9.4 *
    // 0.5 = 6.3.
    path[i].radius = 1.6 + 9.4 * std::sqrt(std::min(1.0, s / 0.4));
  }
  return path;
}

}  // namespace

Canvas MakeTitlePicture(const Canvas& tiles, const Canvas& apple) {
  Canvas c(kW, kH);
  Ground(c);
  Fireflies(c);
  Logo(c, 38);
  const auto path = SnakePath();
  DrawSnakeTube(c, path);
  c.PasteScaled(apple, 200, 112, 3);
  const TextStyle small{.bold = true, .italic = true};
  const char* line = "Eat. Grow. Escape.";
  const int lw = TextWidth(line, small);
  DrawText(c, (kW - lw) / 2 + 1, 92, line, small, Hex(0x03080a));
  DrawText(c, (kW - lw) / 2, 91, line, small, Hex(0xd8f0c0));
  StoneBorder(c, tiles);
  return c;
}
