#pragma once
// What the bot of the demo and of the runner's autoplay does next, seen from the outside view of
// the game: tap the one sensible button of the open panel, or steer a running snake.

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_snapshot.h"

struct BotMove {
  enum class Kind { Wait, Steer, Tap };
  Kind kind = Kind::Wait;
  std::int32_t direction = 0;  // Steer: 0 up, 1 right, 2 down, 3 left
  LONG x = 0, y = 0;           // Tap: the centre of the button
  DWORD buttonId = 0;          // Tap: the button it presses
  DWORD panelKind = 0;         // Tap: the kind of the panel the button is on
};

// `difficulty` (0 to 3) is the one chosen when the difficulty panel is open. Message boxes are
// confirmed; the main menu resumes a running game and otherwise starts a new one.
BotMove NextBotMove(const GameSnapshot& snapshot, std::int32_t difficulty);

// The same, asked once a frame: the way is searched again only after the snake or the grid
// changed, which happens once a step rather than every frame.
class BotPlayer {
 public:
  BotMove Next(const GameSnapshot& snapshot, std::int32_t difficulty);

 private:
  std::vector<SnapshotCell> snake_;
  std::array<std::uint8_t, 576> grid_{};
  std::int32_t direction_ = -1, pendingGrowth_ = 0;
  bool exitOpen_ = false;
  std::int32_t chosen_ = -1;
};
