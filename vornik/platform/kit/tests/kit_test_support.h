#pragma once
// Shared fixtures of the kit's tests: surfaces with a guard border, solid surfaces, PNG bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kit/gapidraw.h"

namespace kit_test {

constexpr std::uint16_t kGuard = 0xA5A5;

// A surface of width x height whose pixels sit inside a wider block; the border around them
// holds kGuard, so any write outside the surface shows up.
class GuardedSurface {
 public:
  GuardedSurface(int width, int height, std::uint16_t fill, int border = 4);

  CGapiSurface& surface() { return surface_; }
  // Pixel (x, y) of the surface; the border lies at -border..-1 and width..width+border-1.
  std::uint16_t At(int x, int y) const;
  bool BorderIntact() const;
  // How many pixels of the surface differ from `fill`.
  int CountNot(std::uint16_t fill) const;

 private:
  int width_, height_, border_, pitch_;
  std::shared_ptr<std::uint16_t[]> block_;
  CGapiSurface surface_;
};

// A blank surface of the given size filled with one RGB565 value.
void MakeSolid(CGapiSurface& surface, int width, int height, std::uint16_t value);

inline std::uint16_t PixelAt(const CGapiSurface& surface, int x, int y) {
  return surface.Pixels()[y * surface.Pitch() + x];
}

// PNG bytes made with libpng. `samples` holds the rows packed as the colour type and bit depth
// require (16-bit samples big-endian); `palette` is RGB triples, `paletteAlpha` their tRNS.
struct PngContent {
  int width = 0, height = 0;
  int colourType = 0;  // a PNG_COLOR_TYPE_* value
  int bitDepth = 8;
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> paletteAlpha;
};
std::vector<std::uint8_t> MakePng(const PngContent& content);

}  // namespace kit_test
