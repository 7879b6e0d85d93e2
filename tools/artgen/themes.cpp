/*
 * Computes theme backgrounds from formulas and pairs each with its settings text. Every picture is
 * a function from a point to a colour, which Paint evaluates once per pixel, so the scenes need no
 * drawing primitives. Within a scene, later tests overwrite earlier ones, which makes the order of
 * the statements the order of the layers, back to front; the lake instead returns at the first
 * layer that matches. MakeThemes runs the painters and passes the name and colours on to the
 * settings writer.
 */
#include "themes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "palette.h"

namespace {

constexpr int kW = 240, kH = 320;

// Bands of flat colour keep each picture within a small palette, so the cabinets stay small.
Rgba Band(const std::vector<Rgba>& ramp, double t) {
  // The upper limit keeps the index inside the ramp: with seven colours, 0.999 gives 6, while 1.0
  // would give 7. The ramp must not be empty.
  t = std::clamp(t, 0.0, 0.999);
  return ramp[static_cast<std::size_t>(t * ramp.size())];
}

Canvas Paint(const std::function<Rgba(double, double)>& at) {
  Canvas c(kW, kH);
  // Points are taken at pixel centres, so x runs from 0.5 to 239.5 and y from 0.5 to 319.5.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.Set(x, y, at(x + 0.5, y + 0.5));
  return c;
}

// Flowing warm curves, like a body drawn in a few strokes.
Canvas AbstractBody() {
  const std::vector<Rgba> ramp = {Hex(0x3a1c2a), Hex(0x5c2a3a), Hex(0x8a3e46), Hex(0xb85c50),
                                  Hex(0xd88a66), Hex(0xeab48a), Hex(0xf6d6b4)};
  return Paint([&](double x, double y) {
    const double u = x / kW, v = y / kH;
    // Two half-weighted sines keep f within -1 to 1, so Band gets 0.05 to 0.95 and the whole ramp
    // can be used without clamping.
    const double f = std::sin(u * 5.0 + std::sin(v * 6.0) * 1.6) * 0.5 +
                     std::sin(v * 4.2 - u * 2.0 + std::cos(u * 3.0)) * 0.5;
    return Band(ramp, 0.5 + 0.45 * f);
  });
}

// A crow on a branch against a dusk sky.
Canvas Corvish() {
  const std::vector<Rgba> sky = {Hex(0x1a1a3a), Hex(0x2c2452), Hex(0x4a3068), Hex(0x7a3e6e),
                                 Hex(0xb8566a), Hex(0xe88a5c), Hex(0xf8c070)};
  const Rgba black = Hex(0x0c0c14), eye = Hex(0xf8c070);
  return Paint([&](double x, double y) {
    Rgba c = Band(sky, y / kH);
    const double moonx = x - 180, moony = y - 70;
    if (std::hypot(moonx, moony) < 22) c = Hex(0xf8ecd0);
    // Branch across the lower third.
    if (std::abs(y - (230 - 0.18 * x + 6 * std::sin(x / 17))) < 4 + (240 - x) / 80) c = black;
    // Crow: body, head, beak and tail, sitting on the branch.
    const double bx = (x - 100) / 32, by = (y - 180) / 22;
    if (bx * bx + by * by < 1) c = black;
    if (std::hypot(x - 128, y - 156) < 13) c = black;
    // The beak tapers as x grows: its half thickness is 4 at x 138, 2 at x 146 and 0 at x 154.
    if (x > 138 && x < 154 && std::abs(y - 157 - (x - 138) * 0.15) < 4 - (x - 138) * 0.25)
      c = black;
    // The tail slopes down to the left, its middle line dropping half a pixel per pixel from y
    // 190.
    if (x < 76 && x > 50 && std::abs(y - 190 - (76 - x) * 0.5) < 6) c = black;
    // Folded wing, a shade lighter than the body, and legs down to the branch.
    const double wx = (x - 94) / 22, wy = (y - 176) / 11;
    if (wx * wx + wy * wy < 1 && y > 170) c = Hex(0x24243a);
    if ((std::abs(x - 96) < 1.2 || std::abs(x - 108) < 1.2) && y > 196 && y < 214) c = black;
    // Comes after the head, which would otherwise cover the eye.
    if (std::hypot(x - 132, y - 153) < 2.2) c = eye;
    return c;
  });
}

// A field of sunflowers under a summer sky.
Canvas TellaroSunflowers() {
  const Rgba sky_top = Hex(0x2c6cc8), sky_low = Hex(0x8cc4f0), field = Hex(0x2e7a32),
             field_dark = Hex(0x1c5224), petal = Hex(0xf6c828), petal_dark = Hex(0xd8961a),
             seed = Hex(0x5a3414);
  struct Flower {
    double x, y, r;
  };
  const Flower flowers[] = {{50, 150, 30},  {150, 130, 24}, {210, 190, 34},
                            {100, 220, 38}, {30, 270, 30},  {180, 280, 36},
                            {120, 310, 26}, {230, 120, 18}, {90, 120, 16}};
  return Paint([&](double x, double y) {
    // The sky is two flat bands split at y 55; below y 110, x + y grows along diagonals, giving
    // slanted field stripes 14 pixels wide.
    Rgba c = y < 110 ? (y < 55 ? sky_top : sky_low)
                     : (static_cast<int>(x + y) / 14 % 2 ? field : field_dark);
    // Flowers later in the array cover earlier ones, stems included.
    for (const Flower& f : flowers) {
      const double dx = x - f.x, dy = y - f.y, d = std::hypot(dx, dy);
      // The stem runs from the flower's centre to the bottom edge; the petals tested next hide its
      // upper end.
      if (std::abs(dx) < f.r * 0.08 && dy > 0 && y < kH) c = field_dark;
      // The cosine peaks twelve times per turn, giving twelve petals that reach between 0.5 and
      // 1.0 of the radius. The seed disc at 0.45 is smaller than the deepest notch, so it stays
      // round.
      const double petals = f.r * (0.75 + 0.25 * std::cos(std::atan2(dy, dx) * 12));
      if (d < petals) c = d < f.r * 0.45 ? seed : (d < f.r * 0.6 ? petal_dark : petal);
    }
    return c;
  });
}

// Mallow blossoms, pink on deep violet.
Canvas Malvane() {
  const Rgba ground = Hex(0x2a1640), ground_light = Hex(0x3c2058), petal = Hex(0xe07ab8),
             petal_light = Hex(0xf8b8dc), vein = Hex(0xa83c84), heart = Hex(0xf8f0c8);
  struct Blossom {
    double x, y, r, turn;
  };
  const Blossom blossoms[] = {{70, 80, 46, 0.2},
                              {180, 150, 40, 0.9},
                              {80, 240, 52, 0.5},
                              {200, 290, 30, 1.4},
                              {200, 40, 24, 0.7}};
  return Paint([&](double x, double y) {
    Rgba c = (static_cast<int>(y) / 40) % 2 ? ground : ground_light;
    for (const Blossom& b : blossoms) {
      const double dx = x - b.x, dy = y - b.y, d = std::hypot(dx, dy);
      const double a = std::atan2(dy, dx) + b.turn;
      // The absolute cosine of 2.5 times the angle peaks five times per turn, so there are five
      // petals; with r 46 the edge moves between 32.2 and 46.
      const double edge = b.r * (0.7 + 0.3 * std::abs(std::cos(a * 2.5)));
      if (d < edge) {
        c = d < b.r * 0.14 ? heart : (d > edge * 0.8 ? petal_light : petal);
        // The sine of five times the angle is zero every 36 degrees, so thin veins run along the
        // petals' middles and between them, starting outside the heart.
        if (d > b.r * 0.14 && std::abs(std::sin(a * 2.5 * 2)) < 0.08) c = vein;
      }
    }
    return c;
  });
}

// A still lake at night with rolling hills and their reflection.
Canvas Pellimor() {
  const std::vector<Rgba> sky = {Hex(0x081828), Hex(0x0e2638), Hex(0x16384c), Hex(0x245060),
                                 Hex(0x3a6c74)};
  const Rgba hills = Hex(0x0a1a20), water = Hex(0x0c2030), glint = Hex(0x7ab0b8),
             star = Hex(0xe8f0f0);
  return Paint([&](double x, double y) {
    const double horizon = 200;
    // The two sines move the ridge between y 146 and 198, so it stays above the horizon at 200.
    const double ridge = horizon - 28 - 18 * std::sin(x / 38 + 1) - 8 * std::sin(x / 13);
    if (y < horizon) {
      if (y > ridge) return hills;
      // A hash of the pixel's whole coordinates scatters the stars, about one pixel in 211, and
      // puts them in the same places on every run. The unsigned arithmetic may wrap without harm.
      const unsigned h =
          static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
      if (h % 211 == 0 && y < 150) return star;
      return Band(sky, y / horizon);
    }
    // Reflects the point in the horizon: y 210 looks at y 190 and turns dark if a hill is there.
    const double mirror = 2 * horizon - y;
    if (mirror > ridge && mirror < horizon) return Hex(0x081418);
    const double wave = std::sin(x / 9 + y * 0.9) * std::sin(y / 5);
    // The strip of glints narrows downwards, from 50 pixels either side of the middle at the
    // horizon to about 26 at the bottom.
    if (wave > 0.85 && std::abs(x - 120) < 50 - (y - horizon) * 0.2) return glint;
    return water;
  });
}

std::string Settings(const std::string& name, Rgba title_bar, Rgba title_text, Rgba text,
                     Rgba highlight) {
  auto hex = [](Rgba c) {
    // Exactly enough for '#', six digits and the terminator: 92, 42, 58 becomes "#5C2A3A". Alpha
    // is dropped.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return std::string(buf);
  };
  return "; Today-screen theme of Vornik\r\n[Theme]\r\nName=" + name +
         "\r\nBackground=background.png\r\nTitleBarColor=" + hex(title_bar) +
         "\r\nTitleTextColor=" + hex(title_text) + "\r\nTextColor=" + hex(text) +
         "\r\nHighlightColor=" + hex(highlight) + "\r\n";
}

}  // namespace

std::vector<ThemeArt> MakeThemes() {
  std::vector<ThemeArt> themes;
  auto add = [&](int id, std::string slug, std::string name, Canvas picture, Rgba bar,
                 Rgba bar_text, Rgba text, Rgba highlight) {
    // The prefixed name goes into both the entry and its settings text, so the two agree; it is
    // used twice and therefore not moved.
    const std::string full = "Vornik - " + name;
    themes.push_back({id, std::move(slug), full, std::move(picture),
                      Settings(full, bar, bar_text, text, highlight)});
  };
  add(160, "abstract-body", "Abstract Body", AbstractBody(), Hex(0x5c2a3a), Hex(0xf6d6b4),
      Hex(0xffffff), Hex(0xd88a66));
  add(161, "corvish", "Corvish", Corvish(), Hex(0x1a1a3a), Hex(0xf8c070), Hex(0xffffff),
      Hex(0xb8566a));
  add(162, "tellaro-sunflowers", "Tellaro Sunflowers", TellaroSunflowers(), Hex(0x2c6cc8),
      Hex(0xffffff), Hex(0x102010), Hex(0xf6c828));
  add(163, "malvane", "Malvane", Malvane(), Hex(0x3c2058), Hex(0xf8b8dc), Hex(0xffffff),
      Hex(0xe07ab8));
  add(164, "pellimor", "Pellimor", Pellimor(), Hex(0x0e2638), Hex(0x7ab0b8), Hex(0xe8f0f0),
      Hex(0x3a6c74));
  return themes;
}
