/*
 * Checks two layers of level-set validation: LevelSetProblem judges bytes already in memory, and
 * ReadLevelFile adds the errors of opening and reading a path. BorderedSet builds a usable set,
 * SetCell damages one cell of it, and each case pairs the resulting bytes with the exact message
 * expected, where an empty message means usable. The disk tests write such sets into a folder of
 * their own and also pass paths that are not regular files, which must be refused without being
 * read to the end or waited on.
 */
#include "rules/level_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

// A set of `count` maps, each a closed border with the tiles the shipped maps use.
std::vector<std::uint8_t> BorderedSet(int count) {
  // The first byte is the level count. The maps follow it without padding, so a set of two levels
  // has 1 + 2 x 576 = 1153 bytes.
  std::vector<std::uint8_t> set{static_cast<std::uint8_t>(count)};
  // x is the outer loop, so each map is stored column after column, the order SetCell relies on.
  // The corners get code 1, because the test for x comes first.
  for (int level = 0; level < count; ++level)
    for (int x = 0; x < 24; ++x)
      for (int y = 0; y < 24; ++y)
        set.push_back(x == 0 || x == 23 ? 1 : (y == 0 || y == 23 ? 2 : 0));
  return set;
}

// Levels count from 1 and the leading count byte is skipped: level 2, cell (3, 0) is byte 1 + 576
// + 72 + 0 = 649. Nothing checks the range, so callers must pass a level the set contains and
// coordinates from 0 to 23.
void SetCell(std::vector<std::uint8_t>& set, int level, int x, int y, std::uint8_t code) {
  set[1 + 576 * (level - 1) + 24 * x + y] = code;
}

struct SetCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* problem;  // empty: usable
};

// The first cases vary the size against the count byte. The later ones keep the size right and
// change a single cell, so one rule at a time decides the message.
std::vector<SetCase> SetCases() {
  std::vector<SetCase> cases;
  cases.push_back({"one level", BorderedSet(1), ""});
  cases.push_back({"three levels", BorderedSet(3), ""});
  cases.push_back({"empty", {}, "file is empty"});
  cases.push_back({"count zero", {0}, "level count (first byte) is 0"});
  // Two levels need 1153 bytes, so dropping the last byte leaves 1152. Only an exact size passes:
  // one byte too many is a problem as well.
  auto shortSet = BorderedSet(2);
  shortSet.pop_back();
  cases.push_back(
      {"one byte short", shortSet, "size is 1152 bytes; 2 levels need 1 + 576 x 2 = 1153"});
  auto longSet = BorderedSet(1);
  longSet.push_back(0);
  cases.push_back({"one byte long", longSet, "size is 578 bytes; 1 levels need 1 + 576 x 1 = 577"});
  // The bytes of two whole maps stay in place while the count claims three, so the size has to be
  // compared with the claimed count: 1153 against 1729.
  auto countTooHigh = BorderedSet(2);
  countTooHigh[0] = 3;
  cases.push_back(
      {"count above maps", countTooHigh, "size is 1153 bytes; 3 levels need 1 + 576 x 3 = 1729"});
  // Code 140 is an apple and does not count as a wall: it leaves the border or the exit cell open,
  // yet is accepted on the start cell. Codes 7 and 200 are walls there. The exit cell (12, 0) lies
  // on the border but has a message of its own.
  const struct {
    int level, x, y;
    std::uint8_t code;
    const char* problem;
  } cells[] = {
      {1, 0, 5, 0, "level 1: border open at (0, 5)"},
      {2, 23, 17, 0, "level 2: border open at (23, 17)"},
      {2, 3, 0, 140, "level 2: border open at (3, 0)"},
      {1, 20, 23, 0, "level 1: border open at (20, 23)"},
      {1, 0, 0, 0, "level 1: border open at (0, 0)"},
      {3, 12, 0, 0, "level 3: exit cell (12, 0) is not a wall"},
      {1, 12, 0, 140, "level 1: exit cell (12, 0) is not a wall"},
      {2, 11, 22, 7, "level 2: start cell (11, 22) is a wall"},
      {1, 11, 22, 200, "level 1: start cell (11, 22) is a wall"},
      {1, 11, 22, 140, ""},  // an apple is cleared when the level starts
      {1, 5, 5, 13, ""},     // a code without a tile is still a wall, and allowed inside
      {1, 1, 0, 255, ""},    // any wall code closes the border
  };
  // Each case starts from a fresh three-level set, so damage does not add up from one case to the
  // next. The expected message doubles as the case name.
  for (const auto& c : cells) {
    auto set = BorderedSet(3);
    SetCell(set, c.level, c.x, c.y, c.code);
    cases.push_back({c.problem, set, c.problem});
  }
  return cases;
}

TEST(LevelFile, ChecksSizeCountBorderExitAndStart) {
  for (const SetCase& c : SetCases()) {
    EXPECT_EQ(LevelSetProblem(c.bytes), c.problem) << c.name;
  }
}

class LevelFileOnDisk : public ::testing::Test {
 protected:
  // One folder per test and process: ctest runs the tests of this fixture side by side.
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) /
                               ("level_file_test." + std::to_string(::getpid()) + "." +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The folder's name comes from the running test, which is already known when the fixture is
  // constructed, so dir_ is complete before SetUp creates it.
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    const auto path = dir_ / name;
    // The stream is a temporary, closed at the end of this statement. The bytes are therefore in
    // the file before its path is handed to a reader.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
};

TEST_F(LevelFileOnDisk, ReadsAUsableSetWhole) {
  const auto set = BorderedSet(2);
  const LevelFile file = ReadLevelFile(Write("good.bin", set));
  EXPECT_TRUE(file.Usable()) << file.problem;
  EXPECT_EQ(file.bytes, set);
}

// The problem text alone is not enough: a refused file must also leave bytes empty, so that a
// caller cannot go on with half-checked data.
TEST_F(LevelFileOnDisk, RefusesWhatCannotBeALevelSetAndKeepsNoBytes) {
  auto bad = BorderedSet(1);
  SetCell(bad, 1, 12, 0, 0);
  // The largest count a byte holds is 255, which gives 1 + 576 x 255 = 146881 bytes as the limit.
  // This file is ten bytes longer, and the message names the limit, not the file's size.
  std::vector<std::uint8_t> huge(kMaxLevelSetBytes + 10, 1);
  // A directory fails with the system's own error text. /dev/zero opens and never ends, so it has
  // to be recognised by its type rather than by reading it until it stops.
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {(dir_ / "missing.bin").string(), "cannot open: No such file or directory"},
      {dir_.string(), "cannot read: Is a directory"},
      {Write("bad.bin", bad), "level 1: exit cell (12, 0) is not a wall"},
      {Write("huge.bin", huge), "larger than any level set (146881 bytes)"},
      {"/dev/zero", "cannot read: not a regular file"},
  };
  for (const auto& c : cases) {
    const LevelFile file = ReadLevelFile(c.path);
    EXPECT_EQ(file.problem, c.problem) << c.path;
    EXPECT_TRUE(file.bytes.empty()) << c.path;
  }
}

// Opening a FIFO for reading normally blocks until some process opens it for writing. No writer
// exists here, so the result can only arrive if the reader avoids that wait.
TEST_F(LevelFileOnDisk, RefusesAFifoWithoutWaitingForAWriter) {
  const std::string fifo = (dir_ / "levels.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The read runs on its own thread so that this one can time it. The lambda holds a reference to
  // fifo, which stays valid because get() below waits for the thread to finish.
  std::future<LevelFile> reading =
      std::async(std::launch::async, [&fifo] { return ReadLevelFile(fifo); });
  // Only a guard against hanging the test run: a reader that waits is released by a writer.
  if (reading.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    ADD_FAILURE() << "the read waits for a writer";
    // Opening the other end lets a blocked open return, and closing it gives the reader end of
    // file. Without this, get() would wait forever and the failure would never be reported.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
  }
  const LevelFile file = reading.get();
  EXPECT_EQ(file.problem, "cannot read: not a regular file");
  EXPECT_TRUE(file.bytes.empty());
}

}  // namespace
