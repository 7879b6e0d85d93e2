// The level set is read in place: the count byte, then the maps column after column.

#include "rules/level_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/os/files/resources.h"
#include "rules/playfield_picture.h"

namespace {

// The shipped set is resource 153 of type "BIN" in the running executable. The span refers to the
// resource's own bytes, so repeated calls give the same address, which the pointer comparison
// below depends on.
std::span<const std::uint8_t> ShippedSet() {
  return FindResourceBytes(GetModuleHandleW(nullptr), 153, u"BIN");
}

TEST(LevelSetTest, ShippedSetHasThreeMapsInColumnOrder) {
  LevelSet set;
  ASSERT_TRUE(set.Assign(ShippedSet()));
  ASSERT_EQ(set.Count(), 3);
  EXPECT_EQ(ShippedSet().size(), 1729u);
  EXPECT_EQ(set.Map(1)[0], 3);  // byte 1, the top-left corner, not the count
  // Comparing addresses proves that Assign refers to the caller's bytes instead of copying them.
  // Map 2 starts at 1 + 576 = 577.
  EXPECT_EQ(set.Map(2).data(), ShippedSet().data() + 577);
  EXPECT_EQ(set.Map(1)[CellIndex(12, 0)], 2);
  EXPECT_EQ(set.Map(1)[CellIndex(11, 22)], 0);
}

// The bar covers columns 6 to 17 of row 11, and the empty cells at 5 and 18 pin down both ends.
// With x and y swapped it would stand upright and these checks would fail.
TEST(LevelSetTest, MapTwoHasItsBarInRowEleven) {
  LevelSet set;
  ASSERT_TRUE(set.Assign(ShippedSet()));
  Grid grid{};
  PlayfieldPicture picture;
  picture.mapSurface.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 240);
  picture.LoadLevelMap(grid, set.Map(2));
  for (int x = 6; x <= 17; ++x) EXPECT_EQ(grid[CellIndex(x, 11)], 7) << x;
  EXPECT_EQ(grid[CellIndex(5, 11)], 0);
  EXPECT_EQ(grid[CellIndex(18, 11)], 0);
}

// The grid starts full of apples, so a cell that loading skipped would keep its apple and differ
// from the map in the byte comparison.
TEST(LevelSetTest, LoadingAMapReplacesEveryCell) {
  LevelSet set;
  ASSERT_TRUE(set.Assign(ShippedSet()));
  Grid grid{};
  grid.fill(kAppleCell);
  PlayfieldPicture picture;
  picture.LoadLevelMap(grid, set.Map(1));
  EXPECT_EQ(0, std::memcmp(grid.data(), set.Map(1).data(), grid.size()));
}

struct BadSet {
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

// A zero count is refused even when a whole map follows it. The two-level case has 1152 bytes
// where 1153 are needed, and a count of 255 with three bytes behind it must not lead to reads past
// the end.
TEST(LevelSetTest, RefusesSetsShorterThanTheirCountAndEmptySets) {
  const BadSet cases[] = {
      {{}, "empty"},
      {{0}, "no level"},
      {std::vector<std::uint8_t>(1 + 576, 0), "no level"},
      {[] {
         std::vector<std::uint8_t> b(1 + 576 * 2 - 1, 0);
         b[0] = 2;
         return b;
       }(),
       "shorter"},
      {{255, 1, 2, 3}, "shorter"},
  };
  for (const BadSet& c : cases) {
    LevelSet set;
    std::string error;
    EXPECT_FALSE(set.Assign(c.bytes, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // After a refusal the set must be empty, and asking it for level 1 must give an empty span
    // rather than part of the rejected bytes.
    EXPECT_TRUE(set.Empty());
    EXPECT_TRUE(set.Map(1).empty());
  }
}

TEST(LevelSetTest, HandsOutOnlyLevelsOneToCount) {
  std::vector<std::uint8_t> bytes(1 + 576 * 2, 9);
  bytes[0] = 2;
  LevelSet set;
  ASSERT_TRUE(set.Adopt(bytes));
  // The extreme values matter because computing an offset such as 576 x (level - 1) from them
  // would overflow. The range has to be checked before any arithmetic.
  for (std::int32_t level : {-1, 0, 3, 800, INT32_MAX, INT32_MIN}) {
    EXPECT_FALSE(set.HasLevel(level)) << level;
    EXPECT_TRUE(set.Map(level).empty()) << level;
  }
  EXPECT_EQ(set.Map(2).size(), 576u);
  // Index 575 of map 2 is byte 1 + 576 + 575 = 1152, the last one of the set.
  EXPECT_EQ(set.Map(2)[575], 9);
}

// LevelSet is more lenient than LevelSetProblem, which reports any surplus byte. Here 587 bytes
// with a count of 1 are accepted as one level.
TEST(LevelSetTest, ExtraBytesAfterTheLastMapAreIgnored) {
  std::vector<std::uint8_t> bytes(1 + 576 + 10, 0);
  bytes[0] = 1;
  LevelSet set;
  EXPECT_TRUE(set.Adopt(bytes));
  EXPECT_EQ(set.Count(), 1);
}

}  // namespace
