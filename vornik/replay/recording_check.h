#pragma once
// What a recording may hold, checked line by line before any of it runs: a recording is shared
// between players, so it may ask for play and nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/script.h"

// The game's millisecond tick wraps after 49.7 days; no recorded session comes near that, and a
// later tick is no recording's.
constexpr std::uint64_t kLatestRecordedTick = 0xFFFF'FFFF;

// Whether a recording may hold the command; the runner's others run frames by themselves,
// write files or let the bot play.
bool RecordingMayHold(CommandKind kind);

// Whether `text` starts with the recording header line.
bool IsRecording(std::string_view text);

// Checks every line of `text`: each one parses, holds only what a recording may hold, and no
// tick goes back or past kLatestRecordedTick; in a recording (line 1 the header) the last line
// also ends with its newline. The commands that act, in order, go to `commands` when it is not
// null. False, with "line N: reason", at the first line that fails.
bool CheckRecordedPlay(std::string_view text, std::vector<Command>* commands, std::string& error);
