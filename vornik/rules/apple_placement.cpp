/*
 * Tries a bounded number of random cells, then falls back to listing the free ones and picking
 * from that list, so the search ends even on a full field.
 */
#include "rules/apple_placement.h"

#include <vector>

#include "platform/os/threads/clock.h"

namespace {

constexpr DWORD kAppleSpan = 22;  // candidates come out as 0..21; 0 is border

bool Free(const Grid& grid, const CSnake& snake, std::int32_t x, std::int32_t y) {
  return grid[CellIndex(x, y)] == kEmptyCell && !snake.Covers(x, y);
}

}  // namespace

bool PlaceApple(Grid& grid, const CSnake& snake) {
  for (int draw = 0; draw < kAppleDrawsBeforeCount; ++draw) {
    // Separate statements fix the order of the draws, column before row; a replay with the same
    // random sequence depends on it.
    DWORD column = Random();
    DWORD row = Random();
    auto x = static_cast<std::int32_t>(column % kAppleSpan);
    auto y = static_cast<std::int32_t>(row % kAppleSpan);
    if (Free(grid, snake, x, y)) {
      grid[CellIndex(x, y)] = kAppleCell;
      return true;
    }
  }
  std::vector<int> freeCells;
  for (std::int32_t x = 1; x < static_cast<std::int32_t>(kAppleSpan); ++x) {
    for (std::int32_t y = 1; y < static_cast<std::int32_t>(kAppleSpan); ++y) {
      if (Free(grid, snake, x, y)) freeCells.push_back(CellIndex(x, y));
    }
  }
  // Also keeps the modulo below from dividing by zero.
  if (freeCells.empty()) return false;
  grid[freeCells[Random() % freeCells.size()]] = kAppleCell;
  return true;
}
