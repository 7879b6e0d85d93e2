// The shipped level set and the text maps it is built from.
#include <gtest/gtest.h>

#include "level_text.h"
#include "resource_files.h"

namespace {

// One byte for each of the 24 x 24 cells.
constexpr std::size_t kMapBytes = 576;

// Maps count from 1 and are stored column by column after the leading count byte. Map 2's cell (6,
// 11) is byte 1 + 576 + 24 * 6 + 11 = 732.
int Cell(const std::vector<std::uint8_t>& set, int map, int x, int y) {
  return set[1 + kMapBytes * (map - 1) + 24 * x + y];
}

// What map `map` holds inside its border, from the level table.
int Feature(int map, int x, int y) {
  // Map 2 has one bar of 12 cells; map 3 has a cross whose arms share cell (12, 11).
  if (map == 2 && y == 11 && x >= 6 && x <= 17) return 7;
  if (map == 3 && ((y == 11 && x >= 5 && x <= 18) || (x == 12 && y >= 5 && y <= 17))) return 8;
  return 0;
}

// Corners are tested before edges, since (0, 0) also meets x == 0. Inner cells give -1 because 0
// is a real cell value.
int Border(int x, int y) {
  if (x == 0 && y == 0) return 3;
  if (x == 23 && y == 0) return 4;
  if (x == 23 && y == 23) return 5;
  if (x == 0 && y == 23) return 6;
  if (x == 0 || x == 23) return 1;
  if (y == 0 || y == 23) return 2;
  return -1;
}

TEST(LevelSet, HoldsThreeMapsOfTheTable) {
  const auto set = ReadResourceBytes(ManifestFile("BIN", 153));
  // One count byte and three maps: 1 + 3 * 576.
  ASSERT_EQ(set.size(), 1729u);
  EXPECT_EQ(set[0], 3);
  // Literal offsets check the layout without relying on Cell.
  EXPECT_EQ(set[1], 3) << "map 1's (0, 0) is byte 1";
  EXPECT_EQ(set[577 + 24 * 6 + 11], 7) << "map 2 starts at byte 577";
  for (int map = 1; map <= 3; ++map) {
    EXPECT_NE(Cell(set, map, 12, 0), 0) << "exit cell, map " << map;
    EXPECT_EQ(Cell(set, map, 11, 22), 0) << "start cell, map " << map;
    for (int x = 0; x < 24; ++x)
      for (int y = 0; y < 24; ++y) {
        const int border = Border(x, y);
        ASSERT_EQ(Cell(set, map, x, y), border >= 0 ? border : Feature(map, x, y))
            << "map " << map << " cell (" << x << ", " << y << ")";
      }
  }
}

TEST(LevelText, ReadsRowsIntoColumnOrder) {
  std::string text = "; a comment line\n";
  for (int y = 0; y < 24; ++y) {
    std::string row(24, '.');
    // Text row 1, column 2 must land at 24 * 2 + 1 = 49. The mirrored index, 24 * 1 + 2 = 26, is
    // checked to be empty, so a swap of x and y shows up. The rows alternate between both line
    // endings.
    if (y == 1) row[2] = 'C';
    if (y == 5) row[0] = '9';
    text += row + (y % 2 ? "\r\n" : "\n");
  }
  const LevelMap map = ParseLevelText(text, "t");
  EXPECT_EQ(map[24 * 2 + 1], 12);
  EXPECT_EQ(map[24 * 0 + 5], 9);
  EXPECT_EQ(map[24 * 1 + 2], 0);
}

TEST(LevelText, RejectsMalformedMapsNamingTheLine) {
  const std::string good_row(24, '.');
  std::string good;
  for (int y = 0; y < 24; ++y) good += good_row + "\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {good.substr(0, 23 * 25), "23 rows"},
      {good + good_row + "\n", "t:25: more than 24 rows"},
      {std::string(23, '.') + "\n" + good.substr(25), "t:1: a row has 24 cells, this one 23"},
      {std::string(1, 'x').append(good, 1), "t:1: unknown cell 'x' in column 0"},
      {good.substr(0, 25) + "D" + good.substr(26), "t:2: unknown cell 'D'"},
  };
  for (const auto& c : cases) {
    try {
      ParseLevelText(c.text, "t");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const LevelTextError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelText, BuildsCountThenMaps) {
  LevelMap a{}, b{};
  a[0] = 5;
  // The last cell of the second map lands on the final byte, 1 + 576 + 575 = 1152.
  b[575] = 7;
  const auto set = BuildLevelSet({a, b});
  ASSERT_EQ(set.size(), 1 + 2 * kMapBytes);
  EXPECT_EQ(set[0], 2);
  EXPECT_EQ(set[1], 5);
  EXPECT_EQ(set[2 * kMapBytes], 7);
  EXPECT_THROW(BuildLevelSet({}), LevelTextError);
}

}  // namespace
