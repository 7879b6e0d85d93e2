#pragma once
// One line of a replay script, read into a command.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/types.h"
#include "shell/settings_table.h"

// A recording made by `vornik --record` starts with this line and ends with kFinalStatePrefix
// followed by the game's state at the end of the session.
constexpr std::string_view kRecordingHeader = "# vornik recording";
// The whole first line the game writes; --check and --watch take a file only when it starts so.
constexpr std::string_view kRecordingHeaderLine =
    "# vornik recording 1: play it with vornik-replay or vornik --watch";
constexpr std::string_view kFinalStatePrefix = "# final ";
// The header line of a recording made with menu keys, which is played back with them.
constexpr std::string_view kMenuKeysHeader = "# menu keys: on";

// Whether `text` is a recording that says in its header lines (the comment lines it opens with)
// that it was made with menu keys.
bool RecordedWithMenuKeys(std::string_view text);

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
  Tick,     // one frame at a virtual time
  Video,    // the display mode changed: the pictures are made again
  Setting,  // a stored value as the device held it when the recording started
};

// The eight hardware keys in the order of the kit's key list.
enum class HardwareKey { Up, Down, Left, Right, A, Menu, C, Start };

struct Command {
  CommandKind kind = CommandKind::Nothing;
  std::uint64_t count = 0;  // seed, frames, advance, autoplay, tick
  HardwareKey key = HardwareKey::Up;
  LONG x = 0, y = 0;
  std::string file;  // shot
  SettingSlot slot = SettingSlot::None;
  std::int32_t value = 0;
};

struct ParsedLine {
  Command command;
  std::string error;  // empty when the line was understood
};

ParsedLine ParseScriptLine(std::string_view line);

// The name `setting` uses for a stored value; empty for a slot the game does not use.
std::string_view SettingName(SettingSlot slot);
// The slots a recording starts with, in the order it writes them.
constexpr SettingSlot kRecordedSettings[] = {SettingSlot::SavedLevel,      SettingSlot::SavedLives,
                                             SettingSlot::SavedScore,      SettingSlot::HighScore,
                                             SettingSlot::SavedDifficulty, SettingSlot::SoundOff};
