#pragma once
// The one game object. Until the game's screens exist it shows a test card of the shell: time
// since start, frames drawn in the last second, the last key and the last stylus point.

#include <atomic>
#include <cstdint>

#include "shell/game_shell.h"

class Game : public GameShell {
 public:
  explicit Game(const ShellConfig& config);
  ~Game() override;

  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;

  std::int32_t HighScore() const { return highScore_; }
  bool SoundOff() const { return soundOff_ != 0; }

 private:
  void DrawTestCard(CGapiSurface& target, DWORD now);

  // Persistent values, read from the settings when the game is built.
  std::int32_t highScore_ = 0;
  std::int32_t soundOff_ = 0;

  // Test card state: the clock runs on the frame thread, input arrives on the main thread.
  DWORD startTick_ = 0;
  DWORD secondStartTick_ = 0;
  DWORD framesThisSecond_ = 0;
  DWORD framesLastSecond_ = 0;
  std::atomic<DWORD> lastKey_{0};
  std::atomic<std::int64_t> lastStylus_{-1};  // x in the low, y in the high 32 bits; -1 none
};
