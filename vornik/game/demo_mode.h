#pragma once
// The game playing by itself: the bot steers through the game's own key handler and confirms
// the panels, until the player's first key or tap ends the bot's game and leaves the player at
// the main menu without a game. Nothing of the bot's game is stored: no high score, no saved
// game, no theme; the player's values are in play again from the hand-over.

#include <atomic>
#include <mutex>

#include "game/bot_player.h"
#include "game/game.h"

// The rules' store while the bot plays: a high score of its own in memory, saved games dropped,
// nothing written. Once handed over, the player's store as always.
class DemoStore final : public GameStore {
 public:
  explicit DemoStore(GameStore& player) : player_(player) {}
  void HandOver() { demonstrating_ = false; }

  std::int32_t HighScore() const override;
  void RaiseHighScore(std::int32_t score, DWORD now) override;
  void WriteHighScoreIfDue(DWORD now) override;
  void WritePendingHighScore() override;
  void SaveGame(const SavedGame& game) override;
  SavedGame LoadSavedGame() const override { return player_.LoadSavedGame(); }

 private:
  GameStore& player_;
  std::atomic<bool> demonstrating_{true};
  std::atomic<std::int32_t> botHighScore_{-1};  // -1 until the bot beats the player's
};

// Built before the Game, which reads the store while it is built.
struct DemoStoreHolder {
  explicit DemoStoreHolder(GameStore& player) : demoStore_(player) {}
  DemoStore demoStore_;
};

class DemoGame final : private DemoStoreHolder, public Game {
 public:
  explicit DemoGame(const ShellConfig& config);

  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;
  HRESULT OnStylusMove(LONG x, LONG y) override;
  HRESULT OnStylusUp(LONG x, LONG y) override;

  bool Demonstrating() const { return demonstrating_; }

 private:
  // The bot's levels leave no theme on the device.
  void WriteThemeReward(std::int32_t finishedLevel) override;
  void PlayOneMove();
  // Ends the demo; true when this input was the one that ended it.
  bool EndDemo();

  // Held while the bot acts and while the demo ends, so a bot's tap meant for one panel never
  // lands on the menu the player's key has just opened. Taken before any lock of the game.
  std::mutex demoMutex_;
  std::atomic<bool> demonstrating_{true};
  std::atomic<bool> swallowStylus_{false};  // the tap that ended the demo is not a press
  GDKEYLIST keys_{};
  BotPlayer bot_;  // used on the frame thread only
  std::int32_t difficulty_ = 1;
};
