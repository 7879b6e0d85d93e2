#pragma once
// The runner's clock: virtual milliseconds that move only when the script says so, on top of a
// large base, as a device that has been on for a while would show.

#include <cstdint>

#include "platform/os/threads/clock.h"

class VirtualClock final : public Clock {
 public:
  static constexpr DWORD kTickBase = 0x40000000;

  DWORD Ticks() override { return kTickBase + static_cast<DWORD>(now_); }
  void Sleep(DWORD) override {}

  std::uint64_t Now() const { return now_; }
  void Set(std::uint64_t now) { now_ = now; }

 private:
  std::uint64_t now_ = 0;
};
