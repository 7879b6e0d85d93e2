#pragma once
// The generators' own pixel font: 7 rows above the baseline, 2 below for descenders. Captions
// are drawn bold (each stroke doubled to the right) and italic (rows sheared to the right).

#include <string_view>

#include "canvas.h"

struct TextStyle {
  bool bold = false;
  bool italic = false;
  int scale = 1;  // every font pixel becomes a scale x scale block
};

constexpr int kGlyphAscent = 7;  // rows above the baseline
constexpr int kGlyphRows = 9;

// Width in pixels that DrawText covers for `text`.
int TextWidth(std::string_view text, TextStyle style);
// Draws `text` with the top of its capitals at (x, y). Throws on a character without a glyph.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, TextStyle style, Rgba colour);
