#pragma once
// Level maps as text: 24 lines of 24 characters, line y is row y, character x is column x.
//   .        empty cell (code 0)
//   1 .. 9   wall drawn with tile 1 .. 9
//   A B C    wall drawn with tile 10, 11, 12
// Lines starting with ';' are comments and are skipped. The set file is one count byte and then
// every map column after column (byte 24 * x + y).

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMapSide = 24;
using LevelMap = std::array<std::uint8_t, kMapSide * kMapSide>;

struct LevelTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws LevelTextError naming `source` and the line for any malformed map.
LevelMap ParseLevelText(std::string_view text, const std::string& source);
// Throws LevelTextError for no maps or more than 255.
std::vector<std::uint8_t> BuildLevelSet(const std::vector<LevelMap>& maps);
