#pragma once
// The bot that plays the demo and the replay runner's autoplay: it reads the grid and the snake
// and says which way to steer. It only chooses a direction; the game's own key handler and step
// do the rest, so the bot cannot play by rules of its own.

#include <array>
#include <cstdint>
#include <span>

struct GridPoint {
  std::int32_t x = 0, y = 0;
};

struct AutopilotView {
  const std::array<std::uint8_t, 576>* grid = nullptr;  // cell (x, y) at 24 * x + y
  std::span<const GridPoint> snake;                     // head first
  std::int32_t direction = 0;                           // of the last move: 0 up .. 3 left
  std::int32_t pendingGrowth = 0;
  bool exitOpen = false;
};

// The direction to request now: along a shortest path to the nearest apple (to the exit cell
// (12, 0) once it is open) when that leaves the snake room to live on, else the move into the
// largest free area. The current direction when every move is fatal.
std::int32_t ChooseDirection(const AutopilotView& view);
