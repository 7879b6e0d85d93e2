/*
 * Tests both directions of the PNG code: decoding into RGB565 surfaces and writing RGB565 pixels
 * to a file. Inputs come from MakePng, either as they are or damaged on purpose, and the resulting
 * pixels are compared one by one. Transparent pixels are expected as the magenta key, and failed
 * loads as a surface of size 0 x 0. The writer is checked by reading its file back through
 * DecodePng.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit_test_support.h"
#include "platform/kit/gapidraw.h"
#include "platform/kit/pixel_format.h"
#include "platform/kit/surface_loading.h"
#include "platform/os/files/png_image.h"
#include "platform/os/files/resources.h"

namespace {

using kit_test::GuardedSurface;
using kit_test::MakePng;
using kit_test::PixelAt;
using kit_test::PngContent;

constexpr std::uint16_t kMagenta = ToRgb565(255, 0, 255);

std::vector<std::uint8_t> RgbaPng() {
  // Opaque red, fully transparent blue, half-transparent green, nearly opaque white.
  return MakePng({4,
                  1,
                  PNG_COLOR_TYPE_RGB_ALPHA,
                  8,
                  {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 127, 255, 255, 255, 200},
                  {},
                  {}});
}

TEST(PngLoading, RgbaBecomesRgb565WithTransparencyAsTheKey) {
  CGapiSurface surface;
  ASSERT_EQ(GD_OK, LoadPngIntoSurface(surface, RgbaPng()));
  ASSERT_EQ(4u, surface.GetWidth());
  ASSERT_EQ(1u, surface.GetHeight());
  EXPECT_EQ(ToRgb565(255, 0, 0), PixelAt(surface, 0, 0));
  EXPECT_EQ(kMagenta, PixelAt(surface, 1, 0));
  // Alpha ends up as a yes or no: 127 becomes the key, while 200 keeps its full colour without
  // blending, so the cut lies above 127 and no higher than 200.
  EXPECT_EQ(kMagenta, PixelAt(surface, 2, 0));
  EXPECT_EQ(0xFFFF, PixelAt(surface, 3, 0));
}

TEST(PngLoading, PaletteGreyAndSixteenBitInputsAreConverted) {
  struct Case {
    const char* name;
    PngContent content;
    std::vector<std::uint16_t> expected;
  };
  // Samples below 8 bits are packed from the high bits down: 0x10 0x20 holds the palette indices
  // 1, 0, 2 and a padding nibble, and 0xA0 starts with the bits 1, 0, 1. Index 2 has alpha 0 in
  // the tRNS data and so becomes the key. Of 16-bit samples the high byte is what counts: 0x8000
  // gives 128, 0x0001 gives 0.
  const Case cases[] = {
      {"4-bit palette with tRNS",
       {3,
        1,
        PNG_COLOR_TYPE_PALETTE,
        4,
        {0x10, 0x20},
        {0, 0, 0, 0, 255, 0, 255, 255, 255},
        {255, 255, 0}},
       {ToRgb565(0, 255, 0), 0x0000, kMagenta}},
      {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}, {}, {}}, {0xFFFF, 0x0000, 0xFFFF}},
      {"16-bit grey",
       {2, 1, PNG_COLOR_TYPE_GRAY, 16, {0xFF, 0xFF, 0x80, 0x00}, {}, {}},
       {0xFFFF, ToRgb565(128, 128, 128)}},
      {"16-bit RGB",
       {1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x01}, {}, {}},
       {ToRgb565(0x12, 0xFF, 0x00)}},
      {"grey with alpha",
       {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {64, 255, 64, 0}, {}, {}},
       {ToRgb565(64, 64, 64), kMagenta}},
  };
  for (const Case& c : cases) {
    CGapiSurface surface;
    ASSERT_EQ(GD_OK, LoadPngIntoSurface(surface, MakePng(c.content))) << c.name;
    // Must hold before the loop, which reads as many pixels as are expected.
    ASSERT_EQ(c.expected.size(), surface.GetWidth()) << c.name;
    for (std::size_t x = 0; x < c.expected.size(); ++x) {
      EXPECT_EQ(c.expected[x], PixelAt(surface, static_cast<int>(x), 0)) << c.name << " " << x;
    }
  }
}

// A copy of a PNG with its IHDR size changed and the chunk's checksum made valid again.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> png, std::uint32_t side) {
  const std::size_t ihdrData = 16;  // signature 8, length 4, type 4
  for (int field = 0; field < 2; ++field) {
    // Width is at offset 16 and height at 20, both big-endian; a side of 1 << 20 is stored as 00
    // 10 00 00.
    for (int i = 0; i < 4; ++i) png[ihdrData + 4 * field + i] = (side >> (24 - 8 * i)) & 0xFF;
  }
  // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from offset
  // 12, with the result stored right behind them at 29. With a stale checksum the file would be
  // refused for that and not for its size.
  uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[ihdrData + 13 + i] = (crc >> (24 - 8 * i)) & 0xFF;
  return png;
}

TEST(PngLoading, BrokenInputLeavesAnEmptySurfaceThatDrawsNothing) {
  std::vector<std::uint8_t> good = RgbaPng();
  // The last 20 bytes are the whole 12-byte IEND chunk and the final 8 bytes of the image data
  // chunk before it.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() - 20);
  std::vector<std::uint8_t> corrupted = good;
  corrupted[good.size() / 2 + 8] ^= 0x5A;  // inside the image data: its checksum fails
  std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  const std::vector<std::uint8_t> inputs[] = {
      truncated, corrupted, notPng, {}, WithClaimedSize(good, 1u << 20)};
  for (const auto& input : inputs) {
    CGapiSurface surface;
    // A good picture is loaded first, so the zero size below shows that a failed load also drops
    // what the surface held before.
    ASSERT_EQ(GD_OK, LoadPngIntoSurface(surface, good));
    EXPECT_EQ(GDERR_BITMAPREADERROR, LoadPngIntoSurface(surface, input)) << input.size();
    EXPECT_EQ(0u, surface.GetWidth());
    EXPECT_EQ(0u, surface.GetHeight());
    // No pixel of the good picture has the value 0x0001, so anything drawn from a leftover of it
    // would be counted.
    GuardedSurface target(4, 4, 0x0001);
    RECT all{0, 0, 4, 4};
    target.surface().BltFast(0, 0, &surface, nullptr, GDBLTFAST_KEYSRC, nullptr);
    target.surface().Blt(&all, &surface, nullptr, GDBLT_KEYSRC, nullptr);
    EXPECT_EQ(0, target.CountNot(0x0001));
  }
}

TEST(PngLoading, MissingResourceGivesAnEmptySurface) {
  CGapiSurface surface;
  // Gives the surface a size, so that the 0 after the failed load means something.
  surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, 2, 2);
  EXPECT_EQ(GDERR_BITMAPNOTFOUND, surface.CreateSurface(GetModuleHandleW(nullptr), 65000, u"BIN"));
  EXPECT_EQ(0u, surface.GetWidth());
  EXPECT_EQ(GDERR_INVALIDPARAMS, surface.CreateSurface(GetModuleHandleW(nullptr), 1, nullptr));
}

TEST(PngWriting, WrittenPictureDecodesToTheSameColours) {
  // Read with pitch 4, the rows are F800 07E0 001F and FFFF 0000 AAAA; 0x1234 and 0x5555 are the
  // padding and must not show up in the file.
  const std::uint16_t pixels[] = {0xF800, 0x07E0, 0x001F, 0x1234, 0xFFFF, 0x0000, 0xAAAA, 0x5555};
  std::string path =
      (std::filesystem::temp_directory_path() / ("vornik_kit_" + std::to_string(getpid()) + ".png"))
          .string();
  // Pitch 4 with width 3: the fourth pixel of each row is not part of the picture.
  ASSERT_TRUE(WritePng(path, pixels, 3, 2, 4));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, file);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  ASSERT_EQ(bytes.size(), std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  std::filesystem::remove(path);

  RgbaImage image;
  ASSERT_TRUE(DecodePng(bytes, image));
  ASSERT_EQ(3, image.width);
  ASSERT_EQ(2, image.height);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = &image.rgba[(y * 3 + x) * 4];
      // The source steps by its pitch of 4, the decoded image by its width of 3. Widening to 8
      // bits a channel and narrowing again must give back the exact RGB565 value.
      EXPECT_EQ(pixels[y * 4 + x], ToRgb565(p[0], p[1], p[2])) << x << "," << y;
      EXPECT_EQ(255, p[3]);
    }
  }
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", pixels, 3, 2, 4));
}

}  // namespace
