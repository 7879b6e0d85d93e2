#include "rules/level_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "rules/grid.h"

namespace {

bool IsWall(std::uint8_t code) {
  return code != 0 && code != kAppleCell;
}

std::string At(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

// The first problem of one map, or empty.
std::string MapProblem(std::span<const std::uint8_t> map) {
  const auto cell = [&](int x, int y) { return map[kGridSize * x + y]; };
  if (!IsWall(cell(12, 0))) return "exit cell (12, 0) is not a wall";
  if (IsWall(cell(11, 22))) return "start cell (11, 22) is a wall";
  for (int i = 0; i < kGridSize; ++i) {
    const int ring[4][2] = {{i, 0}, {i, kGridSize - 1}, {0, i}, {kGridSize - 1, i}};
    for (const auto& [x, y] : ring)
      if (!IsWall(cell(x, y))) return "border open at " + At(x, y);
  }
  return {};
}

}  // namespace

std::string LevelSetProblem(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "file is empty";
  const std::size_t count = bytes[0];
  if (count == 0) return "level count (first byte) is 0";
  const std::size_t expected = 1 + kLevelMapBytes * count;
  if (bytes.size() != expected)
    return "size is " + std::to_string(bytes.size()) + " bytes; " + std::to_string(count) +
           " levels need 1 + 576 x " + std::to_string(count) + " = " + std::to_string(expected);
  for (std::size_t level = 1; level <= count; ++level) {
    const std::string problem =
        MapProblem(bytes.subspan(1 + kLevelMapBytes * (level - 1), kLevelMapBytes));
    if (!problem.empty()) return "level " + std::to_string(level) + ": " + problem;
  }
  return {};
}

LevelFile ReadLevelFile(const std::string& path) {
  LevelFile result;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) {
    result.problem = std::string("cannot open: ") + std::strerror(errno);
    return result;
  }
  // One byte more than the largest set, so an oversized file is seen without reading all of it.
  std::vector<std::uint8_t> bytes(kMaxLevelSetBytes + 1);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) {
    result.problem = std::string("cannot read: ") + std::strerror(errno);
    return result;
  }
  if (got > kMaxLevelSetBytes) {
    result.problem = "larger than any level set (" + std::to_string(kMaxLevelSetBytes) + " bytes)";
    return result;
  }
  bytes.resize(got);
  result.problem = LevelSetProblem(bytes);
  if (result.Usable()) result.bytes = std::move(bytes);
  return result;
}
