/*
 * Checks copies, stretches, fills and blank surfaces by reading pixels back. Small sources with
 * known values are blitted into a target filled with one colour; At then reads single pixels and
 * CountNot counts those that differ from the fill, so stray writes show up as well as missing
 * ones. Expected colours go through ToRgb565, because the surfaces hold reduced pixels.
 */
#include <gtest/gtest.h>

#include "kit_test_support.h"
#include "platform/kit/gapidraw.h"
#include "platform/kit/pixel_format.h"

namespace {

using kit_test::GuardedSurface;
using kit_test::MakeSolid;
using kit_test::PixelAt;

constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kMagenta = ToRgb565(255, 0, 255);
// 254 >> 3 is 31 and 1 >> 2 is 0, just as for 255 and 0, so this is the same pixel as kMagenta,
// 0xF81F.
constexpr std::uint16_t kNearMagenta = ToRgb565(254, 1, 254);
constexpr std::uint16_t kRed = ToRgb565(255, 0, 0);
constexpr std::uint16_t kBlue = ToRgb565(0, 0, 255);
constexpr COLORREF kKey = 0xFF00FF;

// A 4x1 sprite: red, exact magenta, (254,1,254), blue.
void MakeSprite(CGapiSurface& sprite) {
  MakeSolid(sprite, 4, 1, kRed);
  sprite.Pixels()[1] = ToRgb565(255, 0, 255);
  sprite.Pixels()[2] = ToRgb565(254, 1, 254);
  sprite.Pixels()[3] = kBlue;
  // Must follow MakeSolid, which makes the surface anew and so drops its key.
  sprite.SetColorKey(kKey);
}

TEST(Blit, KeyedCopySkipsMagentaAndColoursThatReduceToIt) {
  EXPECT_EQ(kMagenta, kNearMagenta);
  CGapiSurface sprite;
  MakeSprite(sprite);
  GuardedSurface target(6, 3, kWhite);
  EXPECT_EQ(GD_OK, target.surface().BltFast(1, 1, &sprite, nullptr, GDBLTFAST_KEYSRC, nullptr));
  EXPECT_EQ(kRed, target.At(1, 1));
  EXPECT_EQ(kWhite, target.At(2, 1));
  EXPECT_EQ(kWhite, target.At(3, 1));
  EXPECT_EQ(kBlue, target.At(4, 1));
  // Red and blue are the only pixels written. The near magenta counts as key because the
  // comparison is made on 16-bit values.
  EXPECT_EQ(2, target.CountNot(kWhite));
  EXPECT_TRUE(target.BorderIntact());
}

TEST(Blit, OpaqueCopyWritesEveryPixelOfTheSourceRect) {
  CGapiSurface sprite;
  MakeSprite(sprite);
  GuardedSurface target(6, 3, kWhite);
  // Columns 1 and 2 are the two magentas. With flags 0 the sprite's key is not applied, so both
  // must land.
  RECT middle{1, 0, 3, 1};
  EXPECT_EQ(GD_OK, target.surface().BltFast(0, 2, &sprite, &middle, 0, nullptr));
  EXPECT_EQ(kMagenta, target.At(0, 2));
  EXPECT_EQ(kMagenta, target.At(1, 2));
  EXPECT_EQ(2, target.CountNot(kWhite));
}

TEST(Blit, KeyedBlendMixesWithTheDestinationAndSkipsTheKey) {
  CGapiSurface sprite;
  MakeSprite(sprite);
  GuardedSurface target(4, 1, kBlue);
  GDBLTFASTFX fx{0, 200};
  EXPECT_EQ(GD_OK, target.surface().BltFast(0, 0, &sprite, nullptr,
                                            GDBLTFAST_KEYSRC | GDBLTFAST_OPACITY, &fx));
  // Red 31 over blue 31 at 200/255: red 31*200/255 = 24.3 -> 24, blue 31*55/255 = 6.7 -> 7.
  EXPECT_EQ((24 << 11) | 7, target.At(0, 0));
  // Blending magenta here would have added red, so plain blue shows that key pixels are skipped
  // and not mixed.
  EXPECT_EQ(kBlue, target.At(1, 0));
  EXPECT_EQ(kBlue, target.At(2, 0));
  EXPECT_EQ(kBlue, target.At(3, 0));  // blue over blue stays blue
}

TEST(Blit, BlendEndsAreTheDestinationAndTheSource) {
  CGapiSurface grey;
  MakeSolid(grey, 2, 2, ToRgb565(128, 128, 128));
  // Opacity 0 must give back the destination exactly and 255 the source, so rounding may not shift
  // either end.
  for (DWORD opacity : {0u, 255u}) {
    GuardedSurface target(2, 2, kRed);
    GDBLTFASTFX fx{0, opacity};
    target.surface().BltFast(0, 0, &grey, nullptr, GDBLTFAST_OPACITY, &fx);
    EXPECT_EQ(opacity == 0 ? kRed : ToRgb565(128, 128, 128), target.At(1, 1)) << opacity;
  }
}

TEST(Blit, StretchedCopyScalesByNearestNeighbourAndKeepsTheKey) {
  CGapiSurface sprite;
  MakeSprite(sprite);
  GuardedSurface target(8, 2, kBlack);
  RECT wide{0, 0, 8, 2};
  EXPECT_EQ(GD_OK, target.surface().Blt(&wide, &sprite, nullptr, GDBLT_KEYSRC, nullptr));
  // Four columns over eight: each source pixel appears twice, and the two magentas leave four
  // columns black. Both target rows sample the sprite's single row.
  const std::uint16_t expected[8] = {kRed, kRed, kBlack, kBlack, kBlack, kBlack, kBlue, kBlue};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(expected[x], target.At(x, y)) << x << "," << y;
  }
}

TEST(Blit, StretchedCopyShrinksAndClipsAgainstBothSurfaces) {
  CGapiSurface gradient;
  MakeSolid(gradient, 8, 1, 0);
  // Column x holds x + 1, so a value tells its source column: a 7 came from column 6.
  for (int x = 0; x < 8; ++x) gradient.Pixels()[x] = static_cast<std::uint16_t>(x + 1);
  GuardedSurface target(3, 1, kWhite);
  RECT half{-1, 0, 3, 1};    // four wide, the first column off the surface
  RECT beyond{0, 0, 16, 1};  // the right half lies outside the source
  EXPECT_EQ(GD_OK, target.surface().Blt(&half, &gradient, &beyond, 0, nullptr));
  // Column centres sample source 2, 6, 10, 14; only 0..7 exist, and column -1 is off-surface.
  EXPECT_EQ(7, target.At(0, 0));
  // Source columns 10 and 14 do not exist, so these pixels keep their colour instead of repeating
  // the source's edge.
  EXPECT_EQ(kWhite, target.At(1, 0));
  EXPECT_EQ(kWhite, target.At(2, 0));
  EXPECT_TRUE(target.BorderIntact());
}

TEST(Blit, BlitOntoItselfCopiesTheOriginalPixels) {
  CGapiSurface surface;
  MakeSolid(surface, 6, 1, 0);
  for (int x = 0; x < 6; ++x) surface.Pixels()[x] = static_cast<std::uint16_t>(x + 1);
  RECT firstFour{0, 0, 4, 1};
  // Source columns 0 to 3 overlap destination columns 2 to 5. Copying in place from left to right
  // would read columns 2 and 3 after they were overwritten and end in 1, 2, 1, 2, 1, 2.
  EXPECT_EQ(GD_OK, surface.BltFast(2, 0, &surface, &firstFour, 0, nullptr));
  const std::uint16_t expected[6] = {1, 2, 1, 2, 3, 4};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(expected[x], PixelAt(surface, x, 0)) << x;
  // Twice the surface's size both ways, so this stretches and clips a surface onto itself; only
  // the status is checked.
  RECT all{0, 0, 12, 2};
  EXPECT_EQ(GD_OK, surface.Blt(&all, &surface, nullptr, 0, nullptr));
}

TEST(Blit, RejectsBadArgumentsAndDrawsNothing) {
  CGapiSurface sprite;
  MakeSprite(sprite);
  GuardedSurface target(4, 1, kWhite);
  // One more than the highest opacity accepted.
  GDBLTFASTFX tooStrong{0, 256};
  CGapiSurface& t = target.surface();
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.BltFast(0, 0, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.BltFast(0, 0, &sprite, nullptr, GDBLTFAST_OPACITY, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.BltFast(0, 0, &sprite, nullptr, GDBLTFAST_OPACITY, &tooStrong));
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.BltFast(0, 0, &sprite, nullptr, 0x80, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.Blt(nullptr, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, t.FillRect(nullptr, 0, 0x80, nullptr));
  // Counted once after all the calls: none of them may have written a pixel.
  EXPECT_EQ(0, target.CountNot(kWhite));
}

TEST(Fill, FillsTheClippedRectangleOrEverything) {
  GuardedSurface target(5, 4, kBlack);
  // Clipping leaves columns 3 and 4 of rows 0 and 1, hence the four changed pixels below.
  RECT corner{3, -2, 9, 2};
  // A COLORREF keeps red in its low byte, so 0xFF is pure red.
  EXPECT_EQ(GD_OK, target.surface().FillRect(&corner, 0xFF, 0, nullptr));
  EXPECT_EQ(kRed, target.At(3, 0));
  EXPECT_EQ(kRed, target.At(4, 1));
  EXPECT_EQ(4, target.CountNot(kBlack));
  EXPECT_EQ(GD_OK, target.surface().FillRect(nullptr, 0xFFFFFF, 0, nullptr));
  EXPECT_EQ(0, target.CountNot(kWhite));
  EXPECT_TRUE(target.BorderIntact());
}

TEST(Surface, BlankSurfaceIsBlackAndBadSizesLeaveItUnchanged) {
  CGapiSurface surface;
  EXPECT_EQ(GD_OK, surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, 3, 2));
  EXPECT_EQ(3u, surface.GetWidth());
  EXPECT_EQ(2u, surface.GetHeight());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kBlack, surface.Pixels()[i]);
  EXPECT_EQ(GDERR_INVALIDPARAMS, surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, 0, 5));
  // 2^20 is far above the limit of 8192 a side, so this must be refused before any memory is asked
  // for.
  EXPECT_EQ(GDERR_INVALIDPARAMS, surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, 1u << 20, 1u << 20));
  EXPECT_EQ(3u, surface.GetWidth());
}

TEST(Surface, NewSurfaceHasNoKeyUntilOneIsSet) {
  CGapiSurface sprite;
  MakeSprite(sprite);
  // Making the sprite anew drops the key that MakeSprite set, so the keyed blit below has nothing
  // to skip and copies the magenta.
  MakeSolid(sprite, 1, 1, kMagenta);
  GuardedSurface target(1, 1, kWhite);
  target.surface().BltFast(0, 0, &sprite, nullptr, GDBLTFAST_KEYSRC, nullptr);
  EXPECT_EQ(kMagenta, target.At(0, 0));
  sprite.SetColorKey(kKey);
  // Back to white, so that a magenta left by the first blit cannot hide what the second one does.
  target.surface().FillRect(nullptr, 0xFFFFFF, 0, nullptr);
  target.surface().BltFast(0, 0, &sprite, nullptr, GDBLTFAST_KEYSRC, nullptr);
  EXPECT_EQ(kWhite, target.At(0, 0));
}

}  // namespace
