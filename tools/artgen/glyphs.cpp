/*
 * Measures and draws text from a table of small ink patterns. TextWidth and DrawText look up each
 * character with Find and step by the same Advance, so a measured width matches what is drawn.
 * Bold, italic and scale are worked out while drawing, so the table holds one plain shape per
 * character. Ink is written through FillRect, which replaces pixels and clips at the canvas edge.
 */
#include "glyphs.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// Rows run from the top of the capitals downwards. The first seven stand above the baseline, and
// only letters such as 'g' and 'p' fill the last two.
struct Glyph {
  char code;
  // Rows left out at the end of an entry are null pointers, not empty strings, so code that reads
  // them must test for null first.
  std::array<const char*, kGlyphRows> rows;  // '#' is ink; a row may be shorter than the glyph
  bool heavy = false;  // drawn with double strokes already; bold leaves it as it is
};

// clang-format off
constexpr Glyph kGlyphs[] = {
  {' ', {"   "}},
  {'!', {"#", "#", "#", "#", "#", "", "#"}},
  {'(', {" #", "#", "#", "#", "#", "#", " #"}},
  {')', {"# ", " #", " #", " #", " #", " #", "#"}},
  {',', {"", "", "", "", "", "", " #", "#"}},
  {'-', {"", "", "", "###"}},
  {'.', {"", "", "", "", "", "", "#"}},
  {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
  {':', {"", "", "#", "", "", "#"}},
  {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
  {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
  {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
  {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
  {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
  {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
  {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
  {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
  {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
  {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
  {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "", "  #  "}},
  {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
  {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
  {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
  {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
  {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
  {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
  {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
  {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
  {'I', {"###", " # ", " # ", " # ", " # ", " # ", "###"}},
  {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
  {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
  {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
  {'M', {"##   ##", "### ###", "#######", "## # ##", "##   ##", "##   ##", "##   ##"}, true},
  {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
  {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
  {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
  {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
  {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
  {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
  {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
  {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
  {'V', {"##   ##", "##   ##", "##   ##", "##   ##", " ## ## ", "  ###  ", "   #   "}, true},
  {'W', {"##   ##", "##   ##", "##   ##", "## # ##", "#######", "### ###", "##   ##"}, true},
  {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
  {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
  {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
  {'a', {"", "", " ### ", "    #", " ####", "#   #", " ####"}},
  {'b', {"#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#### "}},
  {'c', {"", "", " ####", "#    ", "#    ", "#    ", " ####"}},
  {'d', {"    #", "    #", " ####", "#   #", "#   #", "#   #", " ####"}},
  {'e', {"", "", " ### ", "#   #", "#####", "#    ", " ####"}},
  {'f', {"  ##", " #  ", "####", " #  ", " #  ", " #  ", " #  "}},
  {'g', {"", "", " ####", "#   #", "#   #", "#   #", " ####", "    #", " ### "}},
  {'h', {"#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#   #"}},
  {'i', {"#", "", "#", "#", "#", "#", "#"}},
  {'j', {"  #", "", "  #", "  #", "  #", "  #", "  #", "  #", "## "}},
  {'k', {"#   ", "#   ", "#  #", "# # ", "##  ", "# # ", "#  #"}},
  {'l', {"#", "#", "#", "#", "#", "#", "#"}},
  {'m', {"", "", "###### ", "#  #  #", "#  #  #", "#  #  #", "#  #  #"}},
  {'n', {"", "", "#### ", "#   #", "#   #", "#   #", "#   #"}},
  {'o', {"", "", " ### ", "#   #", "#   #", "#   #", " ### "}},
  {'p', {"", "", "#### ", "#   #", "#   #", "#   #", "#### ", "#    ", "#    "}},
  {'q', {"", "", " ####", "#   #", "#   #", "#   #", " ####", "    #", "    #"}},
  {'r', {"", "", "# ##", "##  ", "#   ", "#   ", "#   "}},
  {'s', {"", "", " ####", "#    ", " ### ", "    #", "#### "}},
  {'t', {" #  ", " #  ", "####", " #  ", " #  ", " #  ", "  ##"}},
  {'u', {"", "", "#   #", "#   #", "#   #", "#   #", " ####"}},
  {'v', {"", "", "#   #", "#   #", "#   #", " # # ", "  #  "}},
  {'w', {"", "", "#  #  #", "#  #  #", "#  #  #", "#  #  #", " ## ## "}},
  {'x', {"", "", "#   #", " # # ", "  #  ", " # # ", "#   #"}},
  {'y', {"", "", "#   #", "#   #", "#   #", "#   #", " ####", "    #", " ### "}},
  {'z', {"", "", "#####", "   # ", "  #  ", " #   ", "#####"}},
};
// clang-format on

const Glyph& Find(char code) {
  // The first match wins, so a second entry for the same character would never be used. The
  // reference points into the constant table and stays valid.
  for (const Glyph& glyph : kGlyphs)
    if (glyph.code == code) return glyph;
  throw std::invalid_argument(std::string("no glyph for '") + code + "'");
}

int Width(const Glyph& glyph) {
  // The longest row sets the width, and trailing spaces count. That is how the blank glyph gets
  // its 3 columns, while '!' has just 1.
  int width = 0;
  for (const char* row : glyph.rows)
    if (row) width = std::max<int>(width, static_cast<int>(std::string_view(row).size()));
  return width;
}

// Sideways offset of a row in italic: one pixel per three rows, measured from the baseline.
int Slant(int row) {
  // Row 0 is 7 above the baseline and moves right by 2, row 4 by 1 and row 7 not at all. Below the
  // baseline, subtracting 2 makes the division round down instead of towards zero, so row 8 moves
  // left by 1.
  const int above = kGlyphAscent - row;
  return above >= 0 ? above / 3 : (above - 2) / 3;
}

// The same slant for one row of output pixels of text drawn `scale` times larger.
int SlantPixels(int out_row, int scale) {
  if (scale == 1) return Slant(out_row);
  // Counting in output rows keeps the steps one pixel wide at any scale. At scale 2 the top row
  // moves by 14 / 3 = 4 and the last, row 17, by -1.
  const int above = kGlyphAscent * scale - out_row;
  return above >= 0 ? above / 3 : (above - 2) / 3;
}

int Advance(const Glyph& glyph, TextStyle style) {
  // Leaves one empty column after the glyph, plus one for the column that bold may add on the
  // right. 'E' is 5 wide and advances 6, or 7 in bold; 'M' is heavy and advances 8 either way.
  return Width(glyph) + (style.bold && !glyph.heavy ? 2 : 1);
}

}  // namespace

// Bold "OK" takes 7 + 7 - 1 = 13 columns. At scale 2 that is 26 pixels, and italic adds the top
// row's shift of 4 to make 30. Like DrawText, this throws on a character without a glyph.
int TextWidth(std::string_view text, TextStyle style) {
  int width = 0;
  for (char c : text) width += Advance(Find(c), style);
  // The test keeps empty text from reaching -1.
  if (width > 0) width -= 1;  // no gap after the last glyph
  return width * style.scale + (style.italic ? SlantPixels(0, style.scale) : 0);
}

void DrawText(Canvas& canvas, int x, int y, std::string_view text, TextStyle style, Rgba colour) {
  const int s = style.scale;
  // The pen counts unscaled font columns; scaling happens once, when the rectangle is placed.
  int pen = 0;
  for (char c : text) {
    // A missing glyph throws here, after the earlier characters have already been drawn.
    const Glyph& glyph = Find(c);
    for (int row = 0; row < kGlyphRows; ++row) {
      if (!glyph.rows[row]) continue;
      const std::string_view bits(glyph.rows[row]);
      for (std::size_t col = 0; col < bits.size(); ++col) {
        if (bits[col] != '#') continue;
        // Bold doubles a stroke to the right, but never closes a one-pixel gap.
        const bool widen =
            style.bold && !glyph.heavy && !(col + 2 < bits.size() && bits[col + 2] == '#');
        // In the row "# # #" of '0' the first two strokes have ink two columns on and stay single,
        // while the last one doubles, giving "# # ##". In "#  #  #" of 'm' the gaps are two wide,
        // so all three strokes double.
        for (int extra = 0; extra <= (widen ? 1 : 0); ++extra) {
          const int px = pen + static_cast<int>(col) + extra;
          for (int sub = 0; sub < s; ++sub) {
            // Italic shears every output row, so large text slants smoothly.
            const int out_row = row * s + sub;
            // The shift is already in output pixels and must not be multiplied by `s` again.
            const int slant = style.italic ? SlantPixels(out_row, s) : 0;
            canvas.FillRect(x + px * s + slant, y + out_row, s, 1, colour);
          }
        }
      }
    }
    pen += Advance(glyph, style);
  }
}
