#include "hud_art.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "pixel_map.h"
#include "widgets.h"

namespace {

using namespace palette;

constexpr int kPad = 50;

// Which triangle of the pad a pixel lies in (0 up, 1 right, 2 down, 3 left), or -1 on the gaps
// along the diagonals and on the plate's dark rim.
int TriangleAt(int x, int y) {
  const double dx = x + 0.5 - kPad / 2.0, dy = y + 0.5 - kPad / 2.0;
  if (std::abs(std::abs(dx) - std::abs(dy)) < 1.6) return -1;
  if (std::max(std::abs(dx), std::abs(dy)) > kPad / 2.0 - 1.5) return -1;
  if (std::abs(dy) > std::abs(dx)) return dy < 0 ? 0 : 2;
  return dx > 0 ? 1 : 3;
}

// The arrow of the up triangle, pointing outwards, in pad coordinates.
bool InUpArrow(double x, double y) {
  const double cx = kPad / 2.0, top = 6.0;
  const double rel = y - top;  // head 7 rows tall, then a 3-wide shaft of 5 rows
  if (rel >= 0 && rel < 7) return std::abs(x - cx) <= rel + 0.5;
  if (rel >= 7 && rel < 12) return std::abs(x - cx) <= 1.5;
  return false;
}

// Turns a point of the pad so that direction `d`'s triangle maps onto the up triangle.
void ToUp(int d, double& x, double& y) {
  for (int i = 0; i < d; ++i) {
    const double nx = y, ny = kPad - x;  // a quarter turn anticlockwise
    x = nx;
    y = ny;
  }
}

}  // namespace

Canvas MakePad(int lit) {
  Canvas pad(kPad, kPad, Hex(0x000000));
  for (int y = 0; y < kPad; ++y)
    for (int x = 0; x < kPad; ++x) {
      const int d = TriangleAt(x, y);
      if (d < 0) continue;
      const bool on = d == lit;
      double ux = x + 0.5, uy = y + 0.5;
      ToUp(d, ux, uy);
      // Light falls on the outer edge of each triangle, shadow towards the centre.
      const double depth = uy / (kPad / 2.0);
      Rgba base = on ? Mix(kRedLight, kRedDark, depth) : Mix(kSlateLight, kSlateDark, depth);
      if (InUpArrow(ux, uy)) base = on ? kWhite : Hex(0xc8d0e0);
      pad.Set(x, y, base);
    }
  return pad;
}

Canvas MakeMenuButton() {
  return MakeButton("Menu", 50, 25, false);
}

Canvas MakeSoundIcon(bool sound_on) {
  Canvas icon = FromPixelMap(
      {
          "....................", "....................", "....................",
          "....................", "........kk..........", ".......kwk..........",
          "......kwwk..........", "..kkkkwwgk..........", "..kwwkwwgk..........",
          "..kwgkwwgk..........", "..kwgkwwgk..........", "..kggkwwgk..........",
          "..kkkkwwgk..........", "......kwgk..........", ".......kgk..........",
          "........kk..........", "....................", "....................",
          "....................", "....................",
      },
      {{'k', kInk}, {'w', kWhite}, {'g', Hex(0xa8b0c0)}});
  if (sound_on) {
    // Three waves growing out of the cone.
    for (int ring = 0; ring < 3; ++ring) {
      const double r = 4.2 + ring * 2.6;
      for (int y = 0; y < 20; ++y)
        for (int x = 11; x < 20; ++x) {
          const double d = std::hypot(x + 0.5 - 10.0, y + 0.5 - 10.0);
          if (std::abs(d - r) < 0.6 && std::abs(y + 0.5 - 10.0) < r * 0.75)
            icon.Set(x, y, ring == 0 ? kWhite : Hex(0xd8e0f0));
        }
    }
    return icon;
  }
  // The "no" sign: a red ring with a bar from upper left to lower right.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const double dx = x + 0.5 - 10, dy = y + 0.5 - 10, r = std::hypot(dx, dy);
      const bool ring = r > 7.2 && r < 9.6;
      const bool bar = r < 8 && std::abs(dx - dy) < 1.8;
      if (ring || bar)
        icon.Set(x, y, kRed);
      else if ((r > 6.6 && r <= 7.2) || (r >= 9.6 && r < 10.0))
        icon.Set(x, y, kRedDark);
    }
  return icon;
}
