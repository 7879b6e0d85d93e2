// The window's picture: RGB565 colours in the desktop's 32-bit layouts, and nearest-neighbour
// scaling into the letter-boxed rectangle without touching anything around it.

#include "platform/os/window/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Tests FrameScaler in two parts. The colour suite pins Convert to literal results for three pixel
// layouts. The rectangle suite draws a patterned frame into a guarded buffer and works out for
// itself which frame pixel each target pixel should show; it takes the expected colours from
// Convert, so it relies on the first suite for their correctness.
constexpr int kWidth = 240;
constexpr int kHeight = 320;

struct ColourCase {
  const char* label;
  PixelLayout32 layout;
  std::uint16_t pixel;
  std::uint32_t expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.label;
}

class FrameScalerColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(FrameScalerColours, ConvertsToTheLayout) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(FrameScaler(c.layout).Convert(c.pixel), c.expected);
}

constexpr PixelLayout32 kXrgb{16, 0, 8, 0, 0, 0, 0};
// The last field is set in every converted pixel: red 0xF800 becomes 0xFF0000FF, with the top byte
// filled.
constexpr PixelLayout32 kAbgr{0, 0, 8, 0, 16, 0, 0xFF000000u};
// Ten bits a channel: full red must reach 1023, giving 0x3FF00000. Shifting an 8-bit 255 left by
// two would stop at 1020.
constexpr PixelLayout32 kXrgb2101010{20, -2, 10, -2, 0, -2, 0};

INSTANTIATE_TEST_SUITE_P(
    Layouts, FrameScalerColours,
    ::testing::Values(ColourCase{"xrgb_white", kXrgb, 0xFFFF, 0x00FFFFFF},
                      ColourCase{"xrgb_black", kXrgb, 0x0000, 0x00000000},
                      ColourCase{"xrgb_red", kXrgb, 0xF800, 0x00FF0000},
                      ColourCase{"xrgb_green", kXrgb, 0x07E0, 0x0000FF00},
                      ColourCase{"xrgb_blue", kXrgb, 0x001F, 0x000000FF},
                      // 0x8410: red 16, green 32, blue 16, widened by repeating the top bits.
                      ColourCase{"xrgb_grey", kXrgb, 0x8410, 0x00848284},
                      ColourCase{"abgr_red_opaque", kAbgr, 0xF800, 0xFF0000FF},
                      ColourCase{"abgr_blue_opaque", kAbgr, 0x001F, 0xFFFF0000},
                      ColourCase{"ten_bit_white", kXrgb2101010, 0xFFFF, 0x3FFFFFFF},
                      ColourCase{"ten_bit_red", kXrgb2101010, 0xF800, 0x3FF00000}),
    [](const auto& info) { return std::string(info.param.label); });

// A frame shown at its own width is converted without the tables: every colour must still come
// out as Convert gives it, in each kind of layout (the wide one keeps the tables).
TEST(FrameScalerOwnWidth, EveryColourComesOutAsConvertGivesIt) {
  std::vector<std::uint16_t> frame(kWidth * kHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint16_t>(i);
  for (const PixelLayout32& layout : {kXrgb, kAbgr, kXrgb2101010}) {
    FrameScaler scaler(layout);
    std::vector<std::uint32_t> target(frame.size());
    scaler.Draw(frame.data(), target.data(), kWidth, 0, 0, kWidth, kHeight);
    int wrong = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (target[i] != scaler.Convert(frame[i]) && wrong++ < 5) {
        ADD_FAILURE() << "colour 0x" << std::hex << frame[i] << " in the layout with red at "
                      << std::dec << layout.redShift;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

struct ScaleCase {
  const char* label;
  int targetWidth, targetHeight;
  int x, y, width, height;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.label;
}

class FrameScalerRectangles : public ::testing::TestWithParam<ScaleCase> {};

// Every target pixel inside the rectangle shows the frame pixel it covers; every one outside
// keeps the guard value.
TEST_P(FrameScalerRectangles, ShowsTheCoveredFramePixelAndNothingElse) {
  const ScaleCase& c = GetParam();
  std::vector<std::uint16_t> frame(kWidth * kHeight);
  // Neighbours differ by 7 across and 193 down, so a picture shifted by one pixel is noticed. The
  // largest value, 319 * 193 + 239 * 7 = 63240, still fits 16 bits.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      frame[y * kWidth + x] = static_cast<std::uint16_t>(y * 193 + x * 7);
  }
  // kXrgb leaves the top byte zero, so no drawn pixel can equal the guard.
  constexpr std::uint32_t kGuard = 0xDEADBEEF;
  int pitch = c.targetWidth + 3;  // rows with padding, as a window's picture may have
  std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * c.targetHeight, kGuard);
  FrameScaler scaler(kXrgb);
  scaler.Draw(frame.data(), target.data(), pitch, c.x, c.y, c.width, c.height);

  int wrong = 0;
  for (int ty = 0; ty < c.targetHeight; ++ty) {
    // Runs to the pitch, not the width, so that the three padding pixels of each row are checked
    // too.
    for (int tx = 0; tx < pitch; ++tx) {
      bool inside = tx >= c.x && tx < c.x + c.width && ty >= c.y && ty < c.y + c.height;
      std::uint32_t expected = kGuard;
      if (inside) {
        // Multiplies before dividing, since 240 / 720 alone would be 0. At three times the size,
        // tx = 47 with x = 40 gives 7 * 240 / 720 = 2, the third frame column.
        int fx = (tx - c.x) * kWidth / c.width, fy = (ty - c.y) * kHeight / c.height;
        expected = scaler.Convert(frame[fy * kWidth + fx]);
      }
      // wrong grows only on a mismatch; the first five are reported by position, the rest only
      // counted.
      if (target[static_cast<std::size_t>(ty) * pitch + tx] != expected && wrong++ < 5) {
        ADD_FAILURE() << "target pixel (" << tx << ", " << ty << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameScalerRectangles,
                         ::testing::Values(ScaleCase{"one_to_one", 240, 320, 0, 0, 240, 320},
                                           ScaleCase{"twice", 480, 640, 0, 0, 480, 640},
                                           ScaleCase{"three_times_letterboxed", 800, 1000, 40, 20,
                                                     720, 960},
                                           ScaleCase{"shrunk_below_one", 130, 170, 5, 5, 120, 160}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
