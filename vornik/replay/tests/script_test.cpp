/*
 * Runs single script lines through ParseScriptLine and checks the command and the error text that
 * come back together. One table holds lines that must parse, the other lines that must be refused.
 * Accepted rows check every field listed in the table, so a field the command does not use must
 * hold its default. Refused rows compare the full message, so rewording one in the parser means
 * changing its rows here too.
 */
#include "replay/script.h"

#include <gtest/gtest.h>

namespace {

// Blank lines and lines with # in the first column give Nothing without an error, so a script may
// hold both. Tabs, repeated spaces and a trailing carriage return are dropped, which lets files
// with CRLF line ends parse alike. The larger seed is 2^64 - 1, the top of the 64-bit count. A
// shot name keeps its inner space but loses the trailing ones.
TEST(ReplayScript, ReadsEveryCommand) {
  const struct {
    const char* line;
    CommandKind kind;
    std::uint64_t count;
    // Rows without a key expect Up, the value the field has when no key was parsed.
    HardwareKey key;
    LONG x, y;
    const char* file;
  } cases[] = {
      {"", CommandKind::Nothing, 0, HardwareKey::Up, 0, 0, ""},
      {"   \t", CommandKind::Nothing, 0, HardwareKey::Up, 0, 0, ""},
      {"# frames x", CommandKind::Nothing, 0, HardwareKey::Up, 0, 0, ""},
      {"seed 42", CommandKind::Seed, 42, HardwareKey::Up, 0, 0, ""},
      {"seed 18446744073709551615", CommandKind::Seed, 18446744073709551615u, HardwareKey::Up, 0, 0,
       ""},
      {"frames 0", CommandKind::Frames, 0, HardwareKey::Up, 0, 0, ""},
      {"  frames\t30  \r", CommandKind::Frames, 30, HardwareKey::Up, 0, 0, ""},
      {"advance 3001", CommandKind::Advance, 3001, HardwareKey::Up, 0, 0, ""},
      {"autoplay 5", CommandKind::Autoplay, 5, HardwareKey::Up, 0, 0, ""},
      {"key menu", CommandKind::Key, 0, HardwareKey::Menu, 0, 0, ""},
      {"keydown left", CommandKind::KeyDown, 0, HardwareKey::Left, 0, 0, ""},
      {"keyup start", CommandKind::KeyUp, 0, HardwareKey::Start, 0, 0, ""},
      {"key a", CommandKind::Key, 0, HardwareKey::A, 0, 0, ""},
      {"key c", CommandKind::Key, 0, HardwareKey::C, 0, 0, ""},
      {"tap 120 285", CommandKind::Tap, 0, HardwareKey::Up, 120, 285, ""},
      {"down 0 319", CommandKind::StylusDown, 0, HardwareKey::Up, 0, 319, ""},
      {"move 1 2", CommandKind::StylusMove, 0, HardwareKey::Up, 1, 2, ""},
      {"up 239 319", CommandKind::StylusUp, 0, HardwareKey::Up, 239, 319, ""},
      {"state", CommandKind::State, 0, HardwareKey::Up, 0, 0, ""},
      {"quit", CommandKind::Quit, 0, HardwareKey::Up, 0, 0, ""},
      {"shot out/menu 1.png  ", CommandKind::Shot, 0, HardwareKey::Up, 0, 0, "out/menu 1.png"},
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = ParseScriptLine(c.line);
    // The checks do not stop the loop, so one run reports each wrong field of each row, and the
    // streamed line tells which row it was.
    EXPECT_EQ(parsed.error, "") << c.line;
    EXPECT_EQ(parsed.command.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.command.count, c.count) << c.line;
    EXPECT_EQ(parsed.command.key, c.key) << c.line;
    EXPECT_EQ(parsed.command.x, c.x) << c.line;
    EXPECT_EQ(parsed.command.y, c.y) << c.line;
    EXPECT_EQ(parsed.command.file, c.file) << c.line;
  }
}

// Numeric rows sit just outside the limits, such as 10800001 frames or X 240. Commands and key
// names are case-sensitive, and an indented # is read as a command. Coordinates can fail in two
// ways: -30 is a readable number that lies off the display, while 2000000 is already refused as a
// number and gets the other message.
TEST(ReplayScript, ExplainsWhatItCannotRead) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Frames 3", "unknown command 'Frames'"},
      {" # indented comment", "unknown command '#'"},
      {"frames", "frames takes a frame count from 0 to 10800000"},
      {"frames -1", "frames takes a frame count from 0 to 10800000"},
      {"frames 3x", "frames takes a frame count from 0 to 10800000"},
      {"frames 3 4", "frames takes a frame count from 0 to 10800000"},
      {"frames 10800001", "frames takes a frame count from 0 to 10800000"},
      {"advance 1.5", "advance takes milliseconds from 0 to 360000000"},
      {"seed 0", "seed takes a seed from 1 to 18446744073709551615"},
      {"seed 18446744073709551616", "seed takes a seed from 1 to 18446744073709551615"},
      {"autoplay 0", "autoplay takes a level count from 1 to 1000000"},
      {"key", "key takes one key: up, down, left, right, menu, a, c, start"},
      {"keydown up down", "keydown takes one key: up, down, left, right, menu, a, c, start"},
      {"keyup b", "unknown key 'b' (up, down, left, right, menu, a, c, start)"},
      {"key UP", "unknown key 'UP' (up, down, left, right, menu, a, c, start)"},
      {"tap 1", "tap takes two whole numbers, X and Y"},
      {"down 1 y", "down takes two whole numbers, X and Y"},
      {"move 1 2 3", "move takes two whole numbers, X and Y"},
      {"up 1 2000000", "up takes two whole numbers, X and Y"},
      {"tap -30 100", "tap takes a point on the display: X from 0 to 239, Y from 0 to 319"},
      {"down 240 0", "down takes a point on the display: X from 0 to 239, Y from 0 to 319"},
      {"move 0 320", "move takes a point on the display: X from 0 to 239, Y from 0 to 319"},
      {"up 0 -1", "up takes a point on the display: X from 0 to 239, Y from 0 to 319"},
      {"state now", "state takes no argument"},
      {"quit 0", "quit takes no argument"},
      {"shot", "shot takes a file name"},
      {"shot   ", "shot takes a file name"},
  };
  // Only the error is compared; what the command holds after a refused line is left open.
  for (const auto& c : cases) EXPECT_EQ(ParseScriptLine(c.line).error, c.error) << c.line;
}

}  // namespace
