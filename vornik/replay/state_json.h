#pragma once
// The runner's JSON lines: the game's state and the result of an autoplay.

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_snapshot.h"

// What happened outside the game's own state since the previous `state`.
struct ReplayEvents {
  std::vector<DWORD> sounds;
  std::vector<std::u16string> themes;
};

// One line, no newline. Every key is always present.
std::string StateJson(const GameSnapshot& snapshot, std::uint64_t time, const ReplayEvents& events);
std::string AutoplayJson(std::uint64_t levels, std::uint64_t games, std::uint64_t time);
// A JSON string literal, quotes included.
std::string JsonString(std::u16string_view text);
