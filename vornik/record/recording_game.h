#pragma once
// The game while `vornik --record` writes it down. Every frame and every input runs under one
// lock, in the order that lock gives them, and is written down in that order: a frame as the
// virtual time it ran at, an input by what it was. The game reads the held clock, so a frame
// and the inputs after it see the tick the recording says they saw.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "game/game.h"
#include "record/held_clock.h"
#include "record/recording_writer.h"
#include "replay/state_json.h"

class RecordingGame final : public Game, private GameEvents {
 public:
  // Install `clock` before building: the game reads it while it is built. `writer` is open.
  RecordingGame(const ShellConfig& config, HeldClock& clock, RecordingWriter& writer);
  ~RecordingGame() override;

  // The header, the seed and the stored values the game was built with; call before Run.
  void WriteStart(std::uint64_t seed);
  // The state at the end, as the runner's `state` would print it after the same session.
  std::string FinalState() const;
  // Frames run so far; what a driver of the session waits on.
  std::uint64_t Frames() const { return frames_; }

  HRESULT OnCreateVideo(CGapiDisplay& display, HINSTANCE instance) override;
  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnKeyUp(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;
  HRESULT OnStylusMove(LONG x, LONG y) override;
  HRESULT OnStylusUp(LONG x, LONG y) override;

 private:
  bool IgnoredFocusLossKey() const;
  void SoundPlayed(DWORD waveId) override;
  void ThemeWritten(const std::u16string& fileName) override;
  // The milliseconds since the game was built, never less than the last frame's.
  std::uint64_t Elapsed();

  HeldClock& clock_;
  RecordingWriter& writer_;
  const std::chrono::steady_clock::time_point built_;
  // Orders frames and inputs; taken before any lock of the game.
  mutable std::mutex order_;
  std::uint64_t lastTime_ = 0;
  bool videoMade_ = false;
  std::atomic<std::uint64_t> frames_{0};
  ReplayEvents events_;
};
