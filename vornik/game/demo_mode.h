#pragma once
// The game playing by itself: the bot steers through the game's own key handler and confirms
// the panels, until the player's first key or tap hands the game over at the main menu.

#include <atomic>
#include <mutex>

#include "game/bot_player.h"
#include "game/game.h"

class DemoGame final : public Game {
 public:
  explicit DemoGame(const ShellConfig& config);

  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;
  HRESULT OnStylusMove(LONG x, LONG y) override;
  HRESULT OnStylusUp(LONG x, LONG y) override;

  bool Demonstrating() const { return demonstrating_; }

 private:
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
