/*
 * Paints the side picture from back to front: a gradient with stars, the snake, then the icon
 * centred near the top. Each step draws over the one before, so their order matters, and all of it
 * comes from constants.
 */
#include "side_art.h"

#include <cmath>

#include "icon.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void FillBackground(Canvas& canvas) {
  const Rgba top = Hex(0x0B1E3A);
  const Rgba bottom = Hex(0x1F6F5C);
  for (int y = 0; y < canvas.height(); ++y) {
    // Dividing by height - 1 makes the last row exactly the bottom colour.
    const Rgba row = Mix(top, bottom, static_cast<double>(y) / (canvas.height() - 1));
    canvas.FillRect(0, y, canvas.width(), 1, row);
  }
  // A few fixed stars; positions follow a simple recurrence so the picture never changes.
  unsigned seed = 12345;
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(canvas.width()));
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>((seed >> 8) % 120u);
    // Stars stay in the top 120 rows, with alpha from 120 to 239.
    canvas.Blend(x, y, Rgba{255, 255, 230, static_cast<std::uint8_t>(120 + (seed >> 4) % 120)});
  }
}

// A body of overlapping discs along a sine path: first the outline, then the banded body.
void DrawSnake(Canvas& canvas) {
  const Rgba light = Hex(0x8BD450);
  const Rgba dark = Hex(0x3C8D2F);
  constexpr int kSegments = 180;
  constexpr int kBand = 15;
  // Halfway, at i = 90, t is 0.5, y is 217.5 and the radius 8.5.
  const auto at = [](int i, double& x, double& y, double& radius) {
    const double t = static_cast<double>(i) / kSegments;
    y = 150 + t * 135;
    x = 92 + 55 * std::sin(t * 2.6 * kPi);
    radius = 6 + 5 * t;
  };
  double x = 0, y = 0, radius = 0;
  // Outlines go first, since drawn disc by disc they would cut across the body.
  for (int i = 0; i <= kSegments; ++i) {
    at(i, x, y, radius);
    canvas.FillEllipse(x, y, radius + 1.5, radius + 1.5, Shade(dark, 0.55));
  }
  for (int i = 0; i <= kSegments; ++i) {
    at(i, x, y, radius);
    // Discs 0 to 14 are light, 15 to 29 dark.
    canvas.FillEllipse(x, y, radius, radius, (i / kBand) % 2 == 0 ? light : dark);
  }
}

}  // namespace

Canvas MakeSideArt() {
  Canvas canvas(kSideArtWidth, kSideArtHeight, Hex(0x0B1E3A));
  FillBackground(canvas);
  DrawSnake(canvas);
  const Canvas icon = MakeIcon(96);
  canvas.Paste(icon, (kSideArtWidth - icon.width()) / 2, 28);
  return canvas;
}
