#include "icon.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "pixel_map.h"

namespace {

using namespace palette;

constexpr int kSub = 4;  // samples per pixel along each axis

// Colour of the icon at (u, v), both from 0 to 1; alpha 0 outside the field.
Rgba Sample(double u, double v) {
  // Field: a rounded square, deep blue with a light rim.
  const double corner = 0.2;
  const double qx = std::max(std::abs(u - 0.5) - (0.5 - corner), 0.0);
  const double qy = std::max(std::abs(v - 0.5) - (0.5 - corner), 0.0);
  const double out = std::hypot(qx, qy) - corner;
  if (out > 0) return kClear;
  Rgba c = Mix(Hex(0x2a62c8), Hex(0x0e2460), v);
  if (out > -0.045) c = kBlueHighlight;

  // Head: a wide oval; eyes high, the tongue hanging from the lower edge.
  // Wide at the back of the head, narrowing to the snout.
  const double hy = (v - 0.5) / 0.3;
  const double hx = (u - 0.5) / (0.37 * (1 - 0.32 * std::max(0.0, hy)));
  const double head = hx * hx + hy * hy;
  // Tongue below the head.
  if (std::abs(u - 0.5) < 0.045 && v > 0.74 && v < 0.88) return kTongue;
  if (v >= 0.86 && v < 0.95 && std::abs(std::abs(u - 0.5) - (v - 0.86) * 0.9 - 0.02) < 0.04)
    return kTongue;
  if (head <= 1.0) {
    if (head > 0.78) return kSnakeOutline;
    c = hy < -0.2 ? kSnakeLight : (hy > 0.45 ? kSnakeDark : kSnake);
    for (double side : {-1.0, 1.0}) {
      const double ex = (u - 0.5 - side * 0.16) / 0.11, ey = (v - 0.43) / 0.12;
      const double eye = ex * ex + ey * ey;
      if (eye <= 1.0) {
        const double px = (u - 0.5 - side * 0.16) / 0.05, py = (v - 0.45) / 0.09;
        return px * px + py * py <= 1.0 ? kInk : (eye > 0.7 ? kInk : Hex(0xfff3a0));
      }
    }
    // Nostrils.
    for (double side : {-1.0, 1.0})
      if (std::hypot(u - 0.5 - side * 0.06, v - 0.64) < 0.025) return kSnakeOutline;
  }
  return c;
}

// At 16 pixels a drawing by hand stays sharper than any sampling of the shapes above.
Canvas SmallIcon() {
  return FromPixelMap(
      {
          "..rrrrrrrrrrrr..",
          ".rBBBBBBBBBBBBr.",
          "rBBBBBBBBBBBBBBr",
          "rBBBBooooooBBBBr",
          "rBBBolllllloBBBr",
          "rBBoyyggggyyoBBr",
          "rBBoykggggkyoBBr",
          "rBBoggggggggoBBr",
          "rbboggggggggobbr",
          "rbbbogkggkgobbbr",
          "rbbbboooooobbbbr",
          "rbbbbbbttbbbbbbr",
          "rbbbbbbttbbbbbbr",
          "rbbbbbtbbtbbbbbr",
          ".rbbbbbbbbbbbbr.",
          "..rrrrrrrrrrrr..",
      },
      {{'r', kBlueHighlight},
       {'B', Hex(0x2a62c8)},
       {'b', Hex(0x1a3c8c)},
       {'o', kSnakeOutline},
       {'l', kSnakeLight},
       {'g', kSnake},
       {'y', Hex(0xfff3a0)},
       {'k', kInk},
       {'t', kTongue}});
}

}  // namespace

Canvas MakeIcon(int size) {
  if (size == 16) return SmallIcon();
  Canvas icon(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Rgba s = Sample((x + (sx + 0.5) / kSub) / size, (y + (sy + 0.5) / kSub) / size);
          const double w = s.a / 255.0;
          r += s.r * w;
          g += s.g * w;
          b += s.b * w;
          a += w;
        }
      if (a == 0) continue;
      const auto ch = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
      icon.Set(x, y, {ch(r / a), ch(g / a), ch(b / a), ch(a / (kSub * kSub) * 255)});
    }
  return icon;
}
