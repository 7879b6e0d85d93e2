#pragma once
// The game playing a recording back in its window, at the speed it was recorded: one recorded
// frame per frame of the shell, on the tick the recording gives it. The player's first key or
// click ends it (the window losing the keyboard does not); so does the end of the recording,
// after a short look at the last frame.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "game/game.h"
#include "record/held_clock.h"
#include "record/recorded_play.h"

class WatchingGame final : public Game {
 public:
  // Install `clock` before building.
  WatchingGame(const ShellConfig& config, HeldClock& clock, RecordedPlay recording);

  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnKeyUp(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;
  HRESULT OnStylusMove(LONG x, LONG y) override;
  HRESULT OnStylusUp(LONG x, LONG y) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The recorded game's own Quit Game (or the recording's `quit`) ends the recording, not the
  // window: the last frame stays for its look as at any other end.
  HRESULT RequestQuit() override;

 private:
  // Carries out the recording's inputs up to its next frame and gives that frame's time; false
  // at its end.
  bool ApplyUntilFrame(std::uint64_t& time);
  void Apply(const Command& command);
  // Waits until the recorded frame at `time` is due.
  void WaitFor(std::uint64_t time);

  HeldClock& clock_;
  RecordedPlay recording_;  // frame thread only
  GDKEYLIST keys_{};
  CGapiDisplay display_;  // never opened: the game makes its pictures without it
  bool started_ = false;
  std::uint64_t lastTime_ = 0;
  std::chrono::steady_clock::time_point due_;  // when the last recorded frame was shown
  std::chrono::steady_clock::time_point endedAt_;
  bool ended_ = false;
  std::atomic<bool> recordingQuit_{false};
  std::atomic<bool> stopping_{false};
};
