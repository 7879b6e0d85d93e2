#pragma once
// A level set file chosen by the player: read whole and checked before the game uses it, so a bad
// file is refused with a reason instead of giving the snake a way out of the grid.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr std::size_t kLevelMapBytes = 576;  // 24 x 24 cell codes, column after column
constexpr std::size_t kMaxLevelSetBytes = 1 + kLevelMapBytes * 255;

struct LevelFile {
  std::vector<std::uint8_t> bytes;  // the whole set, count byte first; empty when refused
  std::string problem;              // why the file was refused; empty when it is usable
  bool Usable() const { return problem.empty(); }
};

// Why these bytes are not a playable level set, or an empty text when they are.
std::string LevelSetProblem(std::span<const std::uint8_t> bytes);

// Reads and checks the file at `path`.
LevelFile ReadLevelFile(const std::string& path);
