#pragma once
// The kit's built-in proportional bitmap font: printable ASCII, 9 rows (cap height 7, then two
// rows of descenders). Characters outside it show as a box.

#include <array>
#include <cstdint>

constexpr int kGlyphHeight = 9;
constexpr int kGlyphSpacing = 1;  // blank columns after every glyph

struct Glyph {
  int width = 0;                                   // inked columns, without the spacing
  std::array<std::uint16_t, kGlyphHeight> rows{};  // bit x set: column x is inked
};

// The glyph of a Unicode code point; the box for anything but printable ASCII.
const Glyph& GlyphFor(char32_t character);

constexpr int GlyphAdvance(const Glyph& glyph) {
  return glyph.width + kGlyphSpacing;
}

// Calls `visit(glyph, penX)` for every character of a zero-terminated UTF-16 text (a surrogate
// pair is one character) and returns the total advance.
template <typename Visit>
int ForEachGlyph(const char16_t* text, Visit&& visit) {
  int pen = 0;
  for (const char16_t* c = text; *c != 0; ++c) {
    char32_t character = *c;
    if (character >= 0xD800 && character < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
      character = 0x10000 + ((character - 0xD800) << 10) + (c[1] - 0xDC00);
      ++c;
    }
    const Glyph& glyph = GlyphFor(character);
    visit(glyph, pen);
    pen += GlyphAdvance(glyph);
  }
  return pen;
}
