// Every image has the size of its table row, and transparency only where the table allows it:
// the colour key is compared after reduction to 16 bits, so no opaque pixel may come near it.
#include <gtest/gtest.h>

#include "png_io.h"
#include "resource_files.h"

namespace {

// The ground is what the table expects, not something read from the picture: it selects the one
// key colour that transparent pixels may have, or forbids them altogether.
enum class Ground {
  kMagenta,      // may hold transparent pixels, stored as (255, 0, 255)
  kNearMagenta,  // may hold transparent pixels, stored as (254, 1, 254)
  kOpaque,       // drawn without the key or covering what lies behind: no key pixel at all
};

// Type and id are the manifest's key for the picture and also form the test's name, so a pair may
// appear only once in the table.
struct ImageRow {
  const char* type;
  int id;
  int width, height;
  Ground ground;
};

// The frame pieces have to fit together: the left column is 8 + 86 + 6 = 100 high, the right one 6
// + 87 + 7 = 100, like the middle piece. The icon is absent because it carries real alpha and has
// a test of its own.
constexpr ImageRow kImages[] = {
    {"BIN", 104, 120, 10, Ground::kMagenta},     {"BIN", 140, 10, 10, Ground::kMagenta},
    {"BIN", 144, 240, 320, Ground::kOpaque},     {"BIN", 110, 7, 8, Ground::kNearMagenta},
    {"BIN", 109, 7, 86, Ground::kNearMagenta},   {"BIN", 108, 7, 6, Ground::kNearMagenta},
    {"BIN", 106, 25, 100, Ground::kNearMagenta}, {"BIN", 113, 8, 6, Ground::kNearMagenta},
    {"BIN", 112, 8, 87, Ground::kNearMagenta},   {"BIN", 111, 8, 7, Ground::kNearMagenta},
    {"BUTTONS", 149, 50, 50, Ground::kOpaque},   {"BUTTONS", 148, 50, 50, Ground::kOpaque},
    {"BUTTONS", 146, 50, 50, Ground::kOpaque},   {"BUTTONS", 147, 50, 50, Ground::kOpaque},
    {"BUTTONS", 150, 50, 25, Ground::kOpaque},   {"BUTTONS", 157, 20, 20, Ground::kNearMagenta},
    {"BUTTONS", 158, 20, 20, Ground::kMagenta},  {"BUTTONS", 114, 60, 30, Ground::kOpaque},
    {"BUTTONS", 115, 60, 30, Ground::kOpaque},   {"BUTTONS", 130, 120, 30, Ground::kOpaque},
    {"BUTTONS", 131, 120, 30, Ground::kOpaque},  {"BUTTONS", 132, 120, 30, Ground::kOpaque},
    {"BUTTONS", 133, 120, 30, Ground::kOpaque},  {"BUTTONS", 134, 120, 30, Ground::kOpaque},
    {"BUTTONS", 135, 120, 30, Ground::kOpaque},  {"BUTTONS", 136, 120, 30, Ground::kOpaque},
    {"BUTTONS", 137, 120, 30, Ground::kOpaque},  {"BUTTONS", 142, 120, 30, Ground::kOpaque},
    {"BUTTONS", 143, 120, 30, Ground::kOpaque},  {"BUTTONS", 167, 120, 30, Ground::kOpaque},
    {"BUTTONS", 168, 120, 30, Ground::kOpaque},  {"BUTTONS", 169, 120, 30, Ground::kOpaque},
    {"BUTTONS", 170, 120, 30, Ground::kOpaque},  {"BUTTONS", 171, 120, 30, Ground::kOpaque},
    {"BUTTONS", 172, 120, 30, Ground::kOpaque},  {"BUTTONS", 173, 120, 30, Ground::kOpaque},
    {"BUTTONS", 174, 120, 30, Ground::kOpaque},  {"SNAKE", 116, 10, 10, Ground::kMagenta},
    {"SNAKE", 117, 10, 10, Ground::kMagenta},    {"SNAKE", 118, 10, 10, Ground::kMagenta},
    {"SNAKE", 119, 10, 10, Ground::kMagenta},    {"SNAKE", 120, 10, 10, Ground::kMagenta},
    {"SNAKE", 121, 10, 10, Ground::kMagenta},    {"SNAKE", 122, 10, 10, Ground::kMagenta},
    {"SNAKE", 123, 10, 10, Ground::kMagenta},    {"SNAKE", 124, 10, 10, Ground::kMagenta},
    {"SNAKE", 125, 10, 10, Ground::kMagenta},    {"SNAKE", 126, 10, 10, Ground::kMagenta},
    {"SNAKE", 127, 10, 10, Ground::kMagenta},    {"SNAKE", 128, 10, 10, Ground::kMagenta},
    {"SNAKE", 129, 10, 10, Ground::kMagenta},
};

class ImageTable : public testing::TestWithParam<ImageRow> {};

// Sizes come first, and a mismatch ends the test there. Then each pixel must be stored opaque and
// either stay clear of the key after reduction or be exactly the row's ground colour.
TEST_P(ImageTable, HasItsSizeAndOnlyItsOwnTransparentColour) {
  const ImageRow& row = GetParam();
  const Canvas image = ReadPng(ResourcePath(ManifestFile(row.type, row.id)));
  ASSERT_EQ(image.width(), row.width);
  ASSERT_EQ(image.height(), row.height);
  // Opaque rows get magenta here too, but it is not compared for them: the check against kOpaque
  // below fails first.
  const Rgba ground = row.ground == Ground::kNearMagenta ? kNearMagentaKey : kMagentaKey;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba c = image.At(x, y);
      // Transparency in these files is a colour, not an alpha value, so even the see-through
      // pixels are stored with alpha 255.
      ASSERT_EQ(c.a, 255) << "stored alpha at " << x << "," << y;
      // Both key colours reduce to the key, and so do near misses such as (248, 3, 248); those get
      // past this line and fail the exact comparison below.
      if (!ReducesToKey(c)) continue;
      ASSERT_NE(row.ground, Ground::kOpaque) << "transparent pixel at " << x << "," << y;
      ASSERT_EQ(c, ground) << "key-like colour other than the ground at " << x << "," << y;
    }
}

// The suffix makes names such as BIN_104, so a failure points at its resource. GoogleTest rejects
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Resources, ImageTable, testing::ValuesIn(kImages),
                         [](const testing::TestParamInfo<ImageRow>& info) {
                           return std::string(info.param.type) + "_" +
                                  std::to_string(info.param.id);
                         });

// Where the ground shows and how it is stored: the outer corners of the panel frame and the
// sound-off icon's ground are (254, 1, 254); the other transparent grounds magenta.
TEST(Grounds, ShowWhereTheTableSays) {
  // The frame points are each corner piece's outermost pixel, for example (7, 6) in the 8x7 piece
  // 111. In the tile strip, x = 75 is the middle of tile 8. Snake piece 118 joins left and right,
  // so its top edge shows the ground.
  const struct {
    const char* type;
    int id;
    int x, y;
    Rgba stored;
  } cases[] = {
      {"BIN", 110, 0, 0, kNearMagentaKey},     {"BIN", 113, 7, 0, kNearMagentaKey},
      {"BIN", 108, 0, 5, kNearMagentaKey},     {"BIN", 111, 7, 6, kNearMagentaKey},
      {"BUTTONS", 157, 0, 0, kNearMagentaKey}, {"BUTTONS", 158, 0, 0, kMagentaKey},
      {"BIN", 140, 0, 0, kMagentaKey},         {"BIN", 104, 7 * 10 + 5, 5, kMagentaKey},
      {"SNAKE", 118, 5, 0, kMagentaKey},
  };
  for (const auto& c : cases) {
    const Canvas image = ReadPng(ResourcePath(ManifestFile(c.type, c.id)));
    // EXPECT rather than ASSERT lets one run report all the wrong grounds.
    EXPECT_EQ(image.At(c.x, c.y), c.stored) << c.type << " " << c.id;
  }
}

// Unlike the keyed pictures, the icon stores its transparency as alpha. Two opposite corners and
// the centre stand for the whole shape.
TEST(Icon, IsA48PixelRgbaPictureWithRoundedCorners) {
  const Canvas icon = ReadPng(ResourcePath(ManifestFile("ICON", 166)));
  ASSERT_EQ(icon.width(), 48);
  ASSERT_EQ(icon.height(), 48);
  EXPECT_EQ(icon.At(0, 0).a, 0);
  EXPECT_EQ(icon.At(47, 47).a, 0);
  EXPECT_EQ(icon.At(24, 24).a, 255);
}

}  // namespace
