#pragma once
// The web edition's real clock. A page's monotonic clock starts near zero when the page loads,
// where a device's tick count (milliseconds since it was switched on) is large: the game counts
// on that, as the title ending at a tap does. So the page's ticks are the runner's large base
// plus the milliseconds since the page started.

#include <chrono>
#include <thread>

#include "platform/os/threads/clock.h"
#include "platform/os/threads/kernel_object.h"

class PageClock final : public Clock {
 public:
  static constexpr DWORD kTickBase = 0x40000000;

  DWORD Ticks() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return kTickBase +
           static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(DWORD ms) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    UseWaitForDesktopSetup();
    std::this_thread::sleep_until(until);
  }
};
