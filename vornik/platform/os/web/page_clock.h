#pragma once
// The web edition's real clock. A page's monotonic clock starts near zero when the page loads,
// where a device's tick count (milliseconds since it was switched on) is large: the game counts
// on that, as the title ending at a tap does. So the page's ticks are the runner's large base
// plus the milliseconds since the page started.

#include <emscripten/threading.h>

#include <chrono>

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
  // One wait for the whole time: the C library's sleep wakes every 100 ms and spins through its
  // last tenth of a millisecond, which at 30 frames a second was a good part of the frame
  // thread's time. Nothing ever wakes the futex, so only the time ends the wait.
  void Sleep(DWORD ms) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    UseWaitForDesktopSetup();
    for (;;) {
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return;
      emscripten_futex_wait(&never_, 0,
                            std::chrono::duration<double, std::milli>(left).count());
    }
  }

 private:
  int never_ = 0;
};
