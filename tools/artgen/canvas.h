#pragma once
// An RGBA pixel canvas for drawing the game's artwork. Alpha is 0 (transparent) or 255 in every
// keyed image; the icon and the contact sheet may use the values in between.

#include <cstdint>
#include <vector>

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

Rgba Mix(Rgba from, Rgba to, double t);
// Scales the colour's brightness; factors above 1 lighten towards white.
Rgba Shade(Rgba c, double factor);
Rgba Hex(std::uint32_t rgb);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgba At(int x, int y) const { return pixels_[Index(x, y)]; }
  // Writes one pixel; points outside the canvas are ignored so shapes may overhang.
  void Set(int x, int y, Rgba c);
  // Draws `c` over the pixel with the colour's own alpha.
  void Blend(int x, int y, Rgba c);

  void FillRect(int x, int y, int w, int h, Rgba c);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
  // Copies `src` with its top-left corner at (x, y); transparent source pixels are skipped.
  void Paste(const Canvas& src, int x, int y);
  // Like Paste, but every source pixel becomes a `scale` x `scale` block.
  void PasteScaled(const Canvas& src, int x, int y, int scale);
  // Nearest-neighbour stretch of the whole source into the rectangle (sampling pixel centres, as
  // the graphics kit does), keyed as Paste.
  void PasteStretched(const Canvas& src, int x, int y, int w, int h);

  const std::vector<Rgba>& pixels() const { return pixels_; }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};
