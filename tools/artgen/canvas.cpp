/*
 * Draws on one row-major pixel buffer. Set replaces a pixel and Blend mixes by alpha; both ignore
 * points outside the canvas, so the fills and pastes built on them clip at the edges. At makes no
 * such check, so its callers must stay inside the source.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t Channel(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

Rgba Mix(Rgba from, Rgba to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {Channel(from.r + (to.r - from.r) * t), Channel(from.g + (to.g - from.g) * t),
          Channel(from.b + (to.b - from.b) * t), Channel(from.a + (to.a - from.a) * t)};
}

Rgba Shade(Rgba c, double factor) {
  // A factor of 1.25 goes a quarter of the way to white, turning a channel of 100 into 139; from 2
  // upwards the result is white.
  if (factor > 1.0) return Mix(c, Rgba{255, 255, 255, c.a}, factor - 1.0);
  return {Channel(c.r * factor), Channel(c.g * factor), Channel(c.b * factor), c.a};
}

Rgba Hex(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb), 255};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, Rgba c) {
  if (Contains(x, y)) pixels_[Index(x, y)] = c;
}

void Canvas::Blend(int x, int y, Rgba c) {
  if (!Contains(x, y) || c.a == 0) return;
  Rgba& d = pixels_[Index(x, y)];
  // A clear pixel takes `c` whole, alpha included, so its hidden colour cannot tint the result.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  const double t = c.a / 255.0;
  // Alpha 51 over alpha 102 gives 0.2 + 0.4 * 0.8 = 0.52, stored as 133.
  const double out_a = t + d.a / 255.0 * (1 - t);
  Rgba mixed = Mix(d, c, t);
  mixed.a = Channel(out_a * 255);
  d = mixed;
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Set(xx, yy, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
    }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
  PasteScaled(src, x, y, 1);
}

void Canvas::PasteScaled(const Canvas& src, int x, int y, int scale) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) {
      const Rgba c = src.At(sx, sy);
      if (c.a == 0) continue;
      // `k` walks the block row by row: at scale 3, k = 5 is column 2 of row 1.
      for (int k = 0; k < scale * scale; ++k)
        Blend(x + sx * scale + k % scale, y + sy * scale + k / scale, c);
    }
}

// Sampling never passes the source's edge: 4 columns squeezed into 2 read columns 1 and 3. Writing
// with Set makes a partly transparent pixel replace the old one, where Paste would mix them.
void Canvas::PasteStretched(const Canvas& src, int x, int y, int w, int h) {
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx) {
      // Sampled at pixel centres, as the graphics kit stretches.
      const Rgba c =
          src.At((2 * dx + 1) * src.width() / (2 * w), (2 * dy + 1) * src.height() / (2 * h));
      if (c.a != 0) Set(x + dx, y + dy, c);
    }
}
