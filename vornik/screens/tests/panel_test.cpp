/*
 * Checks how a panel centres itself, cuts and places its text, builds its frame and draws itself
 * on a screen. The text placing and frame tests read the panel's work surface and compare it with
 * pixels worked out in the test from the kit's own text drawing or the image pieces. The drawing
 * test then compares a screen with that work surface, so composing the picture and blending it are
 * checked apart.
 */
#include "screens/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/pixel_format.h"
#include "screen_test_support.h"
#include "screens/keyed_surface.h"
#include "screens/menu_panels.h"

namespace {
using screens_test::CopyInto;
using screens_test::CountDifferent;
using screens_test::PixelAt;
using screens_test::Program;

struct CenterCase {
  LONG width, height, x, y;
  LONG expectedX, expectedY;
};

// Each axis is worked out alone as screen / 2 - size / 2, with both halves truncated first: width
// 181 gives 120 - 90 = 30, where (240 - 181) / 2 would give 29. A panel larger than the screen
// gets a negative origin, 120 - 150 = -30, and -2 is taken as a plain coordinate.
TEST(Panel, CenterInReplacesOnlyCoordinatesGivenAsMinusOne) {
  const CenterCase cases[] = {
      {180, 150, -1, -1, 30, 85}, {200, 200, -1, -1, 20, 60},   {240, 320, -1, -1, 0, 0},
      {181, 151, -1, -1, 30, 85}, {180, 150, 5, -1, 5, 85},     {180, 150, -1, 7, 30, 7},
      {180, 150, -2, 0, -2, 0},   {300, 400, -1, -1, -30, -40},
  };
  for (const CenterCase& c : cases) {
    Panel panel(c.width, c.height, Program());
    panel.CenterIn(c.x, c.y, 240, 320);
    EXPECT_EQ(c.expectedX, panel.X()) << c.width << "x" << c.height << " at " << c.x;
    EXPECT_EQ(c.expectedY, panel.Y()) << c.width << "x" << c.height << " at " << c.y;
  }
}

// `count` letters a, then `tail`.
std::u16string Letters(std::size_t count, std::u16string_view tail = {}) {
  std::u16string text(count, u'a');
  text.append(tail);
  return text;
}

TEST(Panel, TextLongerThanFortyFiveCharactersIsCut) {
  const std::u16string_view face = u"\U0001F600";  // two UTF-16 units
  // Four units, the surrogate pair and two letters. After 44 letters the limit of 45 falls between
  // the halves of the pair; after 43 the pair ends exactly at the limit and stays.
  const std::u16string faceAndMore = std::u16string(face) + u"zz";
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"", u""},
      {u"Game Over!", u"Game Over!"},
      {Letters(45), Letters(45)},
      {Letters(45, u"b"), Letters(45)},
      {Letters(100), Letters(45)},
      // A cut through a surrogate pair drops its first half too.
      {Letters(44, faceAndMore), Letters(44)},
      {Letters(43, faceAndMore), Letters(43, face)},
  };
  for (const Case& c : cases) {
    Panel panel(180, 150, Program());
    panel.SetText(c.text);
    EXPECT_EQ(c.expected, panel.Text()) << "input of " << c.text.size() << " units";
  }
}

// The text goes to (W / 2 - width / 2, first button's y / 2 - 8), or to H / 2 without buttons.
TEST(Panel, TextStandsCentredAboveTheFirstButtonOrAtMidHeight) {
  // buttonY counts only when withButton is set. Worked rows: 100 / 2 - 8 = 42, 17 / 2 - 8 = 0 and,
  // without a button, 151 / 2 = 75.
  struct Case {
    LONG width, height;
    bool withButton;
    LONG buttonY;
    std::u16string text;
    LONG expectedY;
  };
  const Case cases[] = {
      {180, 150, false, 0, u"Game Over!", 75},
      {180, 151, false, 0, u"Aaauchh...", 75},
      {180, 150, true, 100, u"Level complete! BRAVOOOOO!", 42},
      {200, 120, true, 17, u"Ooooopss...", 0},
      {200, 120, true, 60, u"W", 22},
  };
  for (const Case& c : cases) {
    // Builds the same panel with or without its text, so that the text is the one input in which
    // the two pictures differ.
    auto build = [&](bool withText) {
      auto panel = std::make_unique<Panel>(c.width, c.height, Program());
      if (withText) panel->SetText(c.text);
      if (c.withButton) {
        auto ok = std::make_unique<ImageButton>(Program(), kOkButton, PressedImageOf(kOkButton));
        ok->x = 10;
        ok->y = c.buttonY;
        panel->AddButton(std::move(ok));
      }
      panel->Refresh();
      return panel;
    };
    auto withText = build(true);
    auto bare = build(false);

    // Starting from the textless picture cancels out the frame and the button, which leaves the
    // text's place and look to be compared.
    CGapiSurface expected;
    CopyInto(expected, bare->WorkSurface());
    DWORD textWidth = 0;
    expected.DrawTextW(0, 0, c.text.c_str(), 0, GDDRAWTEXT_CALCWIDTH, nullptr, &textWidth);
    ASSERT_GT(textWidth, 0u);
    // The cast keeps the subtraction signed, so a text wider than the panel would give a negative
    // x and not a huge one.
    const LONG expectedX = c.width / 2 - static_cast<LONG>(textWidth) / 2;
    expected.DrawTextW(expectedX, c.expectedY, c.text.c_str(), 0xFFFFFF, GDDRAWTEXT_LEFT, nullptr,
                       nullptr);
    // CountDifferent gives -1 for unequal sizes and 0 for equal pictures, so a positive count
    // proves that the text left a mark.
    EXPECT_GT(CountDifferent(bare->WorkSurface(), withText->WorkSurface()), 0);
    EXPECT_EQ(0, CountDifferent(expected, withText->WorkSurface()))
        << "text at (" << expectedX << ", " << c.expectedY << ") in a " << c.width << "x"
        << c.height << " panel";
  }
}

// The corners of every piece land on the corners of its rectangle; the unstretched corner
// pieces land whole. Transparent piece pixels leave the blank surface's black.
TEST(Panel, FrameIsBuiltFromTheSevenPiecesInTheirRectangles) {
  constexpr LONG W = 180, H = 150;
  Panel panel(W, H, Program());
  struct Region {
    DWORD pieceId;
    LONG left, top, right, bottom;
    bool whole;  // copied unstretched
  };
  const Region regions[] = {
      {110, 0, 0, 7, 8, true},         {109, 0, 8, 7, H - 6, false},
      {108, 0, H - 6, 7, H, true},     {106, 7, 0, W - 8, H, false},
      {113, W - 8, 0, W, 6, true},     {112, W - 8, 6, W, H - 7, false},
      {111, W - 8, H - 7, W, H, true},
  };
  const std::uint16_t key = ColourToRgb565(kMagentaKey);
  for (const Region& r : regions) {
    CGapiSurface piece;
    ASSERT_EQ(GD_OK, LoadKeyedImage(piece, Program(), r.pieceId, kBinType)) << r.pieceId;
    const int pw = static_cast<int>(piece.GetWidth()), ph = static_cast<int>(piece.GetHeight());
    // The pixel loop below walks the piece's own size, so that size must equal the rectangle's for
    // the two to stay in step.
    if (r.whole) {
      ASSERT_EQ(r.right - r.left, pw) << r.pieceId;
      ASSERT_EQ(r.bottom - r.top, ph) << r.pieceId;
    }
    auto check = [&](int fx, int fy, int sx, int sy) {
      const std::uint16_t source = PixelAt(piece, sx, sy);
      const std::uint16_t expected = source == key ? 0 : source;
      EXPECT_EQ(expected, PixelAt(panel.WorkSurface(), fx, fy))
          << "piece " << r.pieceId << " (" << sx << ", " << sy << ") at (" << fx << ", " << fy
          << ")";
    };
    if (r.whole) {
      for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) check(r.left + x, r.top + y, x, y);
      }
    } else {
      // Stretched pieces are compared at their corners alone, because the pixels between depend on
      // how the stretch picks its samples.
      check(r.left, r.top, 0, 0);
      check(r.right - 1, r.top, pw - 1, 0);
      check(r.left, r.bottom - 1, 0, ph - 1);
      check(r.right - 1, r.bottom - 1, pw - 1, ph - 1);
    }
  }
}

TEST(Panel, DrawBlendsTheKeyedPictureOntoItsPlaceOnly) {
  auto panel = BuildMessage(Program(), u"Game Over!", PanelKind::Message);
  CGapiSurface screen;
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  const std::uint16_t background = ToRgb565(0x20, 0xC0, 0x20);
  screen.FillRect(nullptr, 0x20C020, 0, nullptr);
  panel->Draw(screen);

  const CGapiSurface& work = panel->WorkSurface();
  long blended = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      const std::uint16_t seen = PixelAt(screen, x, y);
      // A 180x150 panel centred on 240x320 starts at (120 - 90, 160 - 75) = (30, 85) and ends
      // before (210, 235).
      const bool inside = x >= 30 && x < 210 && y >= 85 && y < 235;
      if (!inside) {
        ASSERT_EQ(background, seen) << "outside the panel at (" << x << ", " << y << ")";
        continue;
      }
      // A panel pixel that already has the background's colour is passed over below, since
      // blending two equal colours shows no difference.
      const std::uint16_t own = PixelAt(work, x - 30, y - 85);
      if (own == ColourToRgb565(kMagentaKey)) {
        EXPECT_EQ(background, seen) << "key pixel at (" << x << ", " << y << ")";
      } else if (own != background) {
        // Translucent: neither the panel's own colour nor the background.
        EXPECT_NE(own, seen) << "(" << x << ", " << y << ")";
        EXPECT_NE(background, seen) << "(" << x << ", " << y << ")";
        ++blended;
      }
    }
  }
  // Without this a picture made of key pixels would pass; more than 13500 of the 27000 pixels must
  // have been blended.
  EXPECT_GT(blended, 180 * 150 / 2);
}

}  // namespace
