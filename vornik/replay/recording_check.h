#pragma once
// What a recording may hold, checked line by line before any of it runs: a recording is shared
// between players, so it may ask for play and nothing else.

#include <cstdint>
#include <string>
#include <string_view>

#include "replay/script.h"

// The game's millisecond tick wraps after 49.7 days; no recorded session comes near that, and a
// later tick is no recording's.
constexpr std::uint64_t kLatestRecordedTick = 0xFFFF'FFFF;

// Whether a recording may hold the command; the runner's others run frames by themselves,
// write files or let the bot play.
bool RecordingMayHold(CommandKind kind);

// Whether `text` says it is a recording: it starts with kRecordingHeader. A script of one's own
// that says so is held to what a recording may hold.
bool IsRecording(std::string_view text);

// Why `text` is not a recording, judged by its first line alone: empty when that line is exactly
// kRecordingHeaderLine, with nothing before it (no blank line, no byte order mark) and no CR
// after it. What follows that line decides nothing.
std::string NotARecording(std::string_view text);

// Checks every line of a recording: each one parses, holds only what a recording may hold, no
// tick goes back or past kLatestRecordedTick, and the last line ends with its newline. False,
// with "line N: reason", at the first line that fails.
bool CheckRecordedPlay(std::string_view text, std::string& error);
