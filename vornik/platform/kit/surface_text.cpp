/*
 * Draws or measures text. ForEachGlyph passes each glyph and its pen offset to a callback and
 * returns the total advance; measuring gives it an empty callback, while drawing writes the ink
 * pixels that fall on the surface and leaves the others alone.
 */
#include <cstdint>

#include "platform/kit/font.h"
#include "platform/kit/gapidraw.h"
#include "platform/kit/pixel_format.h"

HRESULT CGapiSurface::DrawTextW(LONG x, LONG y, const char16_t* text, COLORREF colour, DWORD flags,
                                const GDDRAWTEXTFX* /*fx*/, DWORD* width) {
  if (text == nullptr || (flags & ~(GDDRAWTEXT_CALCWIDTH | GDDRAWTEXT_LEFT)) != 0) {
    return GDERR_INVALIDPARAMS;
  }
  // Measuring comes before the pixel check, so it works on an empty surface.
  if ((flags & GDDRAWTEXT_CALCWIDTH) != 0) {
    if (width == nullptr) return GDERR_INVALIDPARAMS;
    *width = static_cast<DWORD>(ForEachGlyph(text, [](const Glyph&, int) {}));
    return GD_OK;
  }
  if (!pixels_) return GDERR_INVALIDPARAMS;

  const std::uint16_t ink = ColourToRgb565(colour);
  int advance = ForEachGlyph(text, [&](const Glyph& glyph, int pen) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      // 64 bits keep a y near the LONG limit from wrapping.
      std::int64_t py = std::int64_t{y} + row;
      if (py < 0 || py >= height_ || glyph.rows[row] == 0) continue;
      std::uint16_t* line = Pixels() + static_cast<std::size_t>(py) * Pitch();
      for (int column = 0; column < glyph.width; ++column) {
        std::int64_t px = std::int64_t{x} + pen + column;
        // Bit 0 is the leftmost column: 0b101 inks columns 0 and 2.
        if (((glyph.rows[row] >> column) & 1) != 0 && px >= 0 && px < width_) line[px] = ink;
      }
    }
  });
  if (width != nullptr) *width = static_cast<DWORD>(advance);
  return GD_OK;
}
