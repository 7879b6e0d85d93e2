#pragma once
// Runs script commands against the real game on the calling thread: frames at 30 a virtual
// second, input events at the current virtual time, state and pictures on request.

#include <cstdio>
#include <string>

#include "game/game.h"
#include "replay/script.h"
#include "replay/state_json.h"
#include "replay/virtual_clock.h"

// Sets a stored value the way the game would have read it when built.
void ApplyStoredSetting(Game& game, SettingSlot slot, std::int32_t value);

class ReplaySession final : public GameEvents {
 public:
  // `clock` must be the installed clock; JSON lines go to `out`, flushed after every command.
  ReplaySession(Game& game, VirtualClock& clock, std::FILE* out);
  ~ReplaySession() override;
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // False, with `error` set, when the command cannot be carried out.
  bool Run(const Command& command, std::string& error);
  // The game asked to end (Quit Game) or the script said `quit`.
  bool Finished() const;
  // The `state` line as it would be printed now, without forgetting the sounds and themes.
  std::string CurrentState() const;

  void SoundPlayed(DWORD waveId) override { events_.sounds.push_back(waveId); }
  void ThemeWritten(const std::u16string& fileName) override { events_.themes.push_back(fileName); }

 private:
  void RunFrame();
  void RunFrames(std::uint64_t count);
  bool Tick(std::uint64_t time, std::string& error);
  void Advance(std::uint64_t ms);
  void Key(HardwareKey key, bool press, bool release);
  void Autoplay(std::uint64_t levels);
  void Print(const std::string& line);

  Game& game_;
  VirtualClock& clock_;
  std::FILE* out_;
  CGapiSurface backBuffer_;
  CGapiDisplay display_;  // never opened: the game makes its pictures without it
  GDKEYLIST keys_{};
  std::uint64_t frame_ = 0;  // the number of the last frame run
  ReplayEvents events_;
  bool quit_ = false;
};
