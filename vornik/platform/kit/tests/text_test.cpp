/*
 * Tests the built-in font and DrawTextW, both measuring and drawing. Measure supplies the widths
 * that the other tests compare with glyph advances or use to size their targets. Drawing goes to
 * guarded surfaces, whose pixels and border are then scanned for ink in the wrong place.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit_test_support.h"
#include "platform/kit/font.h"
#include "platform/kit/gapidraw.h"

namespace {

using kit_test::GuardedSurface;

constexpr std::uint16_t kGround = 0x0000;
constexpr std::uint16_t kWhite = 0xFFFF;

// Measures on a surface that was never created. The odd starting width makes sure that the 0
// expected for empty text was really written.
DWORD Measure(const char16_t* text) {
  CGapiSurface surface;
  DWORD width = 12345;
  EXPECT_EQ(GD_OK, surface.DrawTextW(0, 0, text, 0xFFFFFF, GDDRAWTEXT_CALCWIDTH, nullptr, &width));
  return width;
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
  // Glyphs are compared by address: a character without a glyph of its own gets this very box
  // object.
  const Glyph& box = GlyphFor(0x7F);
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    const Glyph& glyph = GlyphFor(c);
    EXPECT_GT(glyph.width, 0) << static_cast<char>(c);
    EXPECT_LT(glyph.width, 8) << static_cast<char>(c);
    EXPECT_NE(&box, &glyph) << static_cast<char>(c);
    bool inked = false;
    for (auto row : glyph.rows) inked = inked || row != 0;
    EXPECT_TRUE(inked) << static_cast<char>(c);
  }
  EXPECT_GT(GlyphFor(U' ').width, 0);
  EXPECT_EQ(&box, &GlyphFor(U'\u00E9'));
  EXPECT_EQ(&box, &GlyphFor(U'\t'));
}

TEST(Text, WidthIsTheSumOfTheAdvances) {
  int sum = 0;
  for (char c : std::string("Score: 120")) sum += GlyphAdvance(GlyphFor(static_cast<char32_t>(c)));
  EXPECT_EQ(static_cast<DWORD>(sum), Measure(u"Score: 120"));
  EXPECT_EQ(0u, Measure(u""));
  EXPECT_GT(Measure(u"WWW"), Measure(u"iii"));  // proportional
  // A surrogate pair is one character, shown as one box.
  EXPECT_EQ(Measure(u"\u25A0"), Measure(u"\U0001F40D"));
  // The character takes two UTF-16 units; treating each as a character would measure two boxes.
  EXPECT_EQ(static_cast<DWORD>(GlyphAdvance(GlyphFor(0x7F))), Measure(u"\U0001F40D"));
}

TEST(Text, MeasuringDrawsNothingAndNeedsSomewhereToWrite) {
  GuardedSurface target(40, 12, kGround);
  DWORD width = 0;
  EXPECT_EQ(GD_OK,
            target.surface().DrawTextW(0, 0, u"Hello", 0xFFFFFF,
                                       GDDRAWTEXT_CALCWIDTH | GDDRAWTEXT_LEFT, nullptr, &width));
  EXPECT_EQ(0, target.CountNot(kGround));
  EXPECT_EQ(GDERR_INVALIDPARAMS,
            target.surface().DrawTextW(0, 0, u"Hi", 0, GDDRAWTEXT_CALCWIDTH, nullptr, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS,
            target.surface().DrawTextW(0, 0, nullptr, 0, GDDRAWTEXT_LEFT, nullptr, nullptr));
}

TEST(Text, DrawingPaintsInTheColourOnlyInsideTheMeasuredBox) {
  const char16_t* text = u"Level 12: gjpqy!";
  const LONG x = 3, y = 2;
  const int width = static_cast<int>(Measure(text));
  // Leaves 3 columns free on the left, 5 on the right, 2 rows above and 4 below, so ink outside
  // the measured box is seen.
  GuardedSurface target(width + 8, kGlyphHeight + 6, kGround);
  EXPECT_EQ(GD_OK,
            target.surface().DrawTextW(x, y, text, 0xFFFFFF, GDDRAWTEXT_LEFT, nullptr, nullptr));
  int inked = 0;
  bool descends = false;
  for (int py = 0; py < kGlyphHeight + 6; ++py) {
    for (int px = 0; px < width + 8; ++px) {
      std::uint16_t p = target.At(px, py);
      if (p == kGround) continue;
      EXPECT_EQ(kWhite, p);
      EXPECT_TRUE(px >= x && px < x + width && py >= y && py < y + kGlyphHeight) << px << "," << py;
      // Ink seven or more rows below the top is expected from letters with tails, such as g and p.
      descends = descends || py >= y + 7;
      ++inked;
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_TRUE(descends);
}

TEST(Text, TextPartlyOffTheSurfaceIsClipped) {
  // Covers text across or wholly beyond an edge, and offsets of 2^30 where position arithmetic
  // gets large. Only the border is checked, not which pixels remain.
  for (LONG x : {-20, -3, 10, 1 << 30}) {
    for (LONG y : {-5, 4, -(1 << 30)}) {
      GuardedSurface target(16, 8, kGround);
      target.surface().DrawTextW(x, y, u"MWM@#", 0xFF, GDDRAWTEXT_LEFT, nullptr, nullptr);
      EXPECT_TRUE(target.BorderIntact()) << x << "," << y;
    }
  }
}

}  // namespace
