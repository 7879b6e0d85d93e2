#pragma once
// The level set: a count byte N followed by N maps of 576 cell codes each, column after column.
// Read in place; a map is handed out only when it lies wholly inside the data.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/grid.h"

class LevelSet {
 public:
  // Takes the bytes of a set. False, with the set left empty and `error` saying why, when the
  // count is 0 or the data is shorter than the count says.
  bool Assign(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // Keeps its own copy of the bytes (a set read from a file rather than the program).
  bool Adopt(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

  bool Empty() const { return count_ == 0; }
  // N, the number of levels.
  std::int32_t Count() const { return count_; }
  bool HasLevel(std::int32_t level) const { return level >= 1 && level <= count_; }
  // The 576 codes of map `level`; empty for a level outside 1..N.
  std::span<const std::uint8_t> Map(std::int32_t level) const;

 private:
  std::vector<std::uint8_t> owned_;
  std::span<const std::uint8_t> bytes_;
  std::int32_t count_ = 0;
};
