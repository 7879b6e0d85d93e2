#pragma once
// A clock that tells the game the tick its current frame started at. A recorded session and a
// watched one both run the game on it, so that every reading within a frame and between two
// frames is the one the recording holds. Sleeping is real.

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/threads/clock.h"

class HeldClock final : public Clock {
 public:
  // The runner's ticks: a large base plus the virtual milliseconds since the game was built.
  static constexpr DWORD kTickBase = 0x40000000;

  DWORD Ticks() override { return ticks_.load(); }
  void Sleep(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  // `time`: milliseconds since the game was built; the tick wraps like the device's.
  void Hold(std::uint64_t time) { ticks_ = kTickBase + static_cast<DWORD>(time); }

 private:
  std::atomic<DWORD> ticks_{kTickBase};
};
