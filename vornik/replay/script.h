#pragma once
// One line of a replay script, read into a command.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/types.h"

enum class CommandKind {
  Nothing,  // blank line or comment
  Seed,
  Frames,
  Advance,
  Key,
  KeyDown,
  KeyUp,
  Tap,
  StylusDown,
  StylusMove,
  StylusUp,
  State,
  Shot,
  Autoplay,
  Quit,
};

// The eight hardware keys in the order of the kit's key list.
enum class HardwareKey { Up, Down, Left, Right, A, Menu, C, Start };

struct Command {
  CommandKind kind = CommandKind::Nothing;
  std::uint64_t count = 0;  // seed, frames, advance, autoplay
  HardwareKey key = HardwareKey::Up;
  LONG x = 0, y = 0;
  std::string file;  // shot
};

struct ParsedLine {
  Command command;
  std::string error;  // empty when the line was understood
};

ParsedLine ParseScriptLine(std::string_view line);
