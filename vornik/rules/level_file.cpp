/*
 * Turns a path into either the whole bytes of a level set or a text saying why not. ReadLevelFile
 * opens the file, checks its kind and size, reads it and passes the bytes to LevelSetProblem. That
 * function settles the count and the exact size before MapProblem looks up single cells, so those
 * lookups need no bounds check. Work stops at the first problem found, and an empty problem text
 * is the one sign of success.
 */
#include "rules/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rules/grid.h"

namespace {

// Same test as the grid's own IsWall, but on a bare code, because these maps are not yet in a
// Grid.
bool IsWall(std::uint8_t code) {
  return code != 0 && code != kAppleCell;
}

// Closes the descriptor however the reading ends.
struct ClosedOnReturn {
  int fd;
  ~ClosedOnReturn() { ::close(fd); }
};

std::string At(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

// The first problem of one map, or empty.
std::string MapProblem(std::span<const std::uint8_t> map) {
  const auto cell = [&](int x, int y) { return map[kGridSize * x + y]; };
  // The ring check below would catch this cell too; testing it first gives a message that names
  // the exit.
  if (!IsWall(cell(12, 0))) return "exit cell (12, 0) is not a wall";
  if (IsWall(cell(11, 22))) return "start cell (11, 22) is a wall";
  for (int i = 0; i < kGridSize; ++i) {
    // Cell i of the top, bottom, left and right edge in turn; the corners come up twice.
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
  // Three levels need exactly 1 + 576 * 3 = 1729 bytes; trailing bytes are refused as well.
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
  // O_NONBLOCK: a FIFO given as the file must not wait for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.problem = std::string("cannot open: ") + std::strerror(errno);
    return result;
  }
  // Made only once the open has succeeded, so it never closes a negative descriptor.
  const ClosedOnReturn closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.problem = std::string("cannot read: ") + std::strerror(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.problem = S_ISDIR(info.st_mode) ? std::string("cannot read: ") + std::strerror(EISDIR)
                                           : std::string("cannot read: not a regular file");
    return result;
  }
  const std::string tooLarge =
      "larger than any level set (" + std::to_string(kMaxLevelSetBytes) + " bytes)";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxLevelSetBytes) {
    result.problem = tooLarge;
    return result;
  }
  // One byte more than the largest set, so a file that grew since fstat is seen without reading
  // all of it.
  std::vector<std::uint8_t> bytes(kMaxLevelSetBytes + 1);
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so reading goes on from `got` until the end or a
  // full buffer.
  while (got < bytes.size()) {
    const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.problem = std::string("cannot read: ") + std::strerror(errno);
      return result;
    }
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  if (got > kMaxLevelSetBytes) {
    result.problem = tooLarge;
    return result;
  }
  bytes.resize(got);
  result.problem = LevelSetProblem(bytes);
  // Refused bytes stay behind in the local vector, which keeps the result's own empty.
  if (result.Usable()) result.bytes = std::move(bytes);
  return result;
}
