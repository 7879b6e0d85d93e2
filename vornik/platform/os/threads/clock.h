#pragma once
// Ticks, sleeping and the random source. The real clock is milliseconds since the system started
// (32-bit, wrapping); the replay runner and a watched recording install a virtual one.

#include <cstdint>

#include "platform/os/types.h"

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DWORD Ticks() = 0;         // milliseconds, wrapping at 2^32
  virtual void Sleep(DWORD ms) = 0;  // blocks the calling thread for ms milliseconds
};

DWORD GetTickCount();
void Sleep(DWORD ms);

// A uniform 32-bit random number.
DWORD Random();

// The game draws its seed once at start, so that a recorded session can be played again; the
// runner and a watched recording install a clock of their own.
void UseClock(Clock* clock);             // null restores the system clock
void UseRandomSeed(std::uint64_t seed);  // 0 restores the unseeded system source
std::uint64_t DrawRandomSeed();          // never 0
