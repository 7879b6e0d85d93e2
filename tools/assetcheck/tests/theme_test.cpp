// The theme rewards are single-cabinet archives stored without compression, each holding a
// 240x320 background picture and the theme's settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resource_files.h"

namespace {

class Themes : public testing::TestWithParam<int> {};

TEST_P(Themes, AreUncompressedCabinetsWithPictureAndSettings) {
  const auto cab = ReadResourceBytes(ManifestFile("THEMES", GetParam()));
  ASSERT_GE(cab.size(), 44u);
  EXPECT_EQ(std::memcmp(cab.data(), "MSCF", 4), 0);
  EXPECT_EQ(Le32(cab, 8), cab.size()) << "cabinet size field";
  EXPECT_EQ(cab[24], 3) << "minor version";
  EXPECT_EQ(cab[25], 1) << "major version";
  const int folders = Le16(cab, 26), files = Le16(cab, 28), flags = Le16(cab, 30);
  ASSERT_EQ(flags, 0) << "no reserved fields or cabinet chain";
  ASSERT_GE(folders, 1);
  EXPECT_EQ(files, 2);
  for (int f = 0; f < folders; ++f)
    EXPECT_EQ(Le16(cab, 36 + 8 * f + 6) & 0x0f, 0) << "folder " << f << " compression NONE";

  // File entries: sizes, offsets and names.
  std::size_t at = Le32(cab, 16);
  std::string names;
  for (int i = 0; i < files; ++i) {
    ASSERT_LT(at + 16, cab.size());
    const char* name = reinterpret_cast<const char*>(cab.data() + at + 16);
    names += std::string(name) + ";";
    at += 16 + std::strlen(name) + 1;
  }
  EXPECT_EQ(names, "background.png;theme.ini;");

  // The first data block of a stored folder holds the bytes as they are: the picture comes first.
  const std::size_t data = Le32(cab, 36);
  ASSERT_LT(data + 8 + 24, cab.size());
  EXPECT_EQ(Le16(cab, data + 4), Le16(cab, data + 6)) << "stored block: packed size = size";
  const std::uint8_t* png = cab.data() + data + 8;
  EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
  auto be32 = [&](int off) {
    return static_cast<std::uint32_t>(png[off]) << 24 | png[off + 1] << 16 | png[off + 2] << 8 |
           png[off + 3];
  };
  EXPECT_EQ(be32(16), 240u);
  EXPECT_EQ(be32(20), 320u);
  EXPECT_LE(cab.size(), 64u * 1024) << "kept small";
}

INSTANTIATE_TEST_SUITE_P(Resources, Themes, testing::Range(160, 165),
                         [](const testing::TestParamInfo<int>& info) {
                           return "THEMES_" + std::to_string(info.param);
                         });

}  // namespace
