/*
 * Places blits across and beyond the edges of target and source. Two tables of cases drive
 * parameterised tests: the one for BltFast checks which pixels changed and where they came from,
 * the one for Blt checks the status and the border around the target. A last test uses a surface
 * without pixels as source and as target. Coordinates at the ends of the int range are included
 * because sums and differences there overflow 32 bits.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <optional>
#include <string>

#include "kit_test_support.h"
#include "platform/kit/gapidraw.h"

namespace {

using kit_test::GuardedSurface;
using kit_test::MakeSolid;

// Lower than 0x100, the smallest value MakeNumbered writes, so a copied pixel is never taken for
// ground.
constexpr std::uint16_t kGround = 0x0001;
constexpr int kSize = 8;

// The source holds x + 16 * y + 0x100 at (x, y), so every copied pixel tells where it came from.
void MakeNumbered(CGapiSurface& source, int width, int height) {
  MakeSolid(source, width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Values stay distinct up to a width of 16. The pixel at (3, 2) holds 3 + 32 + 0x100 =
      // 0x123.
      source.Pixels()[y * source.Pitch() + x] = static_cast<std::uint16_t>(x + 16 * y + 0x100);
    }
  }
}

// x and y say where the corner of the source rectangle would land before clipping. The right and
// bottom of changed are exclusive, and an empty changed means that no pixel may change.
struct ClipCase {
  const char* name;
  LONG x, y;
  std::optional<RECT> sourceRect;
  // The destination rectangle expected to change, and the source pixel that lands at its corner.
  RECT changed;
  int sourceX, sourceY;
};

class BltFastClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(BltFastClipping, WritesOnlyTheVisiblePartAndReadsOnlyTheSource) {
  const ClipCase& c = GetParam();
  CGapiSurface source;
  MakeNumbered(source, 4, 4);
  GuardedSurface target(kSize, kSize, kGround);
  // A case without a rectangle passes null, which stands for the whole source.
  const RECT* rect = c.sourceRect ? &*c.sourceRect : nullptr;
  // The source has no key, so the keyed pass must copy the same pixels as the opaque one. Both
  // draw on one target, and the count below covers the two together.
  for (DWORD flags : {0u, GDBLTFAST_KEYSRC}) {
    EXPECT_EQ(GD_OK, target.surface().BltFast(c.x, c.y, &source, rect, flags, nullptr));
  }
  EXPECT_TRUE(target.BorderIntact());
  int expectedCount = (c.changed.right - c.changed.left) * (c.changed.bottom - c.changed.top);
  // The count rules out changes outside the expected rectangle; the loop then checks what landed
  // inside it.
  EXPECT_EQ(expectedCount, target.CountNot(kGround));
  for (LONG y = c.changed.top; y < c.changed.bottom; ++y) {
    for (LONG x = c.changed.left; x < c.changed.right; ++x) {
      int sx = c.sourceX + (x - c.changed.left), sy = c.sourceY + (y - c.changed.top);
      EXPECT_EQ(sx + 16 * sy + 0x100, target.At(x, y)) << x << "," << y;
    }
  }
}

constexpr RECT kNothing{0, 0, 0, 0};

// In "source rect before source", {-2, -1, 2, 2} loses two columns and one row, so the landing
// point moves from (3, 3) to (5, 4) and source pixel (0, 0) comes first. In "huge source rect",
// pixel (0, 0) would land at -5 + 2^31, far off the 8x8 target.
INSTANTIATE_TEST_SUITE_P(
    EveryEdge, BltFastClipping,
    testing::Values(
        ClipCase{"inside", 2, 3, std::nullopt, {2, 3, 6, 7}, 0, 0},
        ClipCase{"left", -1, 0, std::nullopt, {0, 0, 3, 4}, 1, 0},
        ClipCase{"top", 0, -3, std::nullopt, {0, 0, 4, 1}, 0, 3},
        ClipCase{"right", 6, 0, std::nullopt, {6, 0, 8, 4}, 0, 0},
        ClipCase{"bottom", 0, 7, std::nullopt, {0, 7, 4, 8}, 0, 0},
        ClipCase{"all corners", -1, -1, RECT{0, 0, 4, 4}, {0, 0, 3, 3}, 1, 1},
        ClipCase{"source rect beyond source", 0, 0, RECT{2, 2, 40, 40}, {0, 0, 2, 2}, 2, 2},
        ClipCase{"source rect before source", 3, 3, RECT{-2, -1, 2, 2}, {5, 4, 7, 6}, 0, 0},
        ClipCase{"inverted source rect", 0, 0, RECT{3, 3, 1, 1}, kNothing, 0, 0},
        ClipCase{"far left and up", INT_MIN, INT_MIN, std::nullopt, kNothing, 0, 0},
        ClipCase{"far right and down", INT_MAX, INT_MAX, std::nullopt, kNothing, 0, 0},
        ClipCase{"huge source rect", -5, -5, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kNothing, 0,
                 0},
        ClipCase{"just past the right edge", kSize, 0, std::nullopt, kNothing, 0, 0}),
    [](const testing::TestParamInfo<ClipCase>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        // GoogleTest wants letters, digits and underscores in these names, so "all corners"
        // becomes all_corners. The cast is needed because isalnum is undefined for negative char
        // values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

struct StretchCase {
  const char* name;
  RECT destination;
  std::optional<RECT> sourceRect;
};

class StretchedClipping : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchedClipping, NeverWritesOutsideTheSurface) {
  const StretchCase& c = GetParam();
  CGapiSurface source;
  MakeNumbered(source, 4, 4);
  GuardedSurface target(kSize, kSize, kGround);
  const RECT* rect = c.sourceRect ? &*c.sourceRect : nullptr;
  EXPECT_EQ(GD_OK, target.surface().Blt(&c.destination, &source, rect, GDBLT_KEYSRC, nullptr));
  EXPECT_TRUE(target.BorderIntact());
}

// These names are already valid test names and are used as they are. The inverted and
// past-the-corner cases must also return GD_OK, since an empty result is no error.
INSTANTIATE_TEST_SUITE_P(
    EveryEdge, StretchedClipping,
    testing::Values(StretchCase{"larger_than_surface", {-5, -5, 20, 20}, std::nullopt},
                    StretchCase{"extremes", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, std::nullopt},
                    StretchCase{
                        "extreme_source", {0, 0, 8, 8}, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                    StretchCase{"inverted", {6, 6, 2, 2}, std::nullopt},
                    StretchCase{"one_pixel_past_corner", {8, 8, 9, 9}, std::nullopt}),
    [](const testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

// A surface without pixels is refused as source and as target, unlike a rectangle clipped to
// nothing, which succeeds.
TEST(EmptySurface, DrawsNothingAndTakesNothing) {
  CGapiSurface empty;
  CGapiSurface source;
  MakeSolid(source, 2, 2, 0x1234);
  GuardedSurface target(4, 4, kGround);
  RECT all{0, 0, 4, 4};
  EXPECT_EQ(GDERR_INVALIDPARAMS, target.surface().BltFast(0, 0, &empty, nullptr, 0, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, target.surface().Blt(&all, &empty, nullptr, 0, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, empty.BltFast(0, 0, &source, nullptr, 0, nullptr));
  EXPECT_EQ(GDERR_INVALIDPARAMS, empty.FillRect(nullptr, 0xFF, 0, nullptr));
  EXPECT_EQ(0, target.CountNot(kGround));
  EXPECT_EQ(0u, empty.GetWidth());
}

}  // namespace
