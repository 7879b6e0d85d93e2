#pragma once
// The playfield grid: 24 by 24 cells of 10 by 10 pixels, cell (x, y) at index 24 * x + y,
// holding the codes of the level maps plus apples placed at run time.

#include <array>
#include <cstdint>

constexpr int kGridSize = 24;
constexpr int kCellCount = kGridSize * kGridSize;
constexpr int kCellPixels = 10;

constexpr std::uint8_t kEmptyCell = 0;
constexpr std::uint8_t kAppleCell = 140;

// The gap that opens in the top wall once every apple of a level is eaten.
constexpr int kExitX = 12;
constexpr int kExitY = 0;
// Where a snake starts every level.
constexpr int kStartX = 11;
constexpr int kStartY = 22;

using Grid = std::array<std::uint8_t, kCellCount>;

enum Direction : std::int32_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

constexpr Direction Opposite(Direction d) {
  return static_cast<Direction>((d + 2) % 4);
}

constexpr bool InsideGrid(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize;
}

constexpr int CellIndex(std::int32_t x, std::int32_t y) {
  return kGridSize * x + y;
}

// Anything but an empty cell or an apple blocks the snake, and so does every cell off the grid.
constexpr bool IsWall(const Grid& grid, std::int32_t x, std::int32_t y) {
  if (!InsideGrid(x, y)) return true;
  std::uint8_t code = grid[CellIndex(x, y)];
  return code != kEmptyCell && code != kAppleCell;
}
