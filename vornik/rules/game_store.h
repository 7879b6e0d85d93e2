#pragma once
// What the rules keep between runs: a saved game and the high score. The game keeps them in the
// shell's settings table; anything else that runs the rules may keep them where it likes.

#include <cstdint>

#include "platform/os/types.h"

// A game as saved, unmasked. A level of -1 means nothing is saved; the other fields are then
// whatever the store holds, and nothing in it need be a usable game.
struct SavedGame {
  std::int32_t level = -1;
  std::int32_t lives = 0;
  std::int32_t score = 0;
  std::int32_t difficulty = 0;
};

class GameStore {
 public:
  virtual ~GameStore() = default;

  virtual std::int32_t HighScore() const = 0;
  // A new high score: kept at once, written at once or within a second of the game's clock
  // (`now`, its tick count), whichever the store can afford.
  virtual void RaiseHighScore(std::int32_t score, DWORD now) = 0;
  // Writes a high score still waiting when its second is up, or at once (at game over).
  virtual void WriteHighScoreIfDue(DWORD now) = 0;
  virtual void WritePendingHighScore() = 0;

  // Keeps the game and writes it at once.
  virtual void SaveGame(const SavedGame& game) = 0;
  virtual SavedGame LoadSavedGame() const = 0;
};
