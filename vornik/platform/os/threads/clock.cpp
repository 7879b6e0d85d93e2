/*
 * Sends tick and sleep calls to a replaceable clock, and random numbers to a seeded generator or
 * the system's device. The clock pointer is atomic; the random state sits behind one mutex, since
 * neither generator may be used by two threads at once.
 */
#include "platform/os/threads/clock.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "platform/os/threads/kernel_object.h"

namespace {

class SystemClock final : public Clock {
 public:
  DWORD Ticks() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<DWORD>(ms);
  }
  void Sleep(DWORD ms) override {
    // The deadline is taken before the set-up runs, so that work counts as sleep: 20 ms of set-up
    // in a Sleep(50) leaves 30 ms.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    UseWaitForDesktopSetup();
    std::this_thread::sleep_until(until);
  }
};

SystemClock systemClock;
std::atomic<Clock*> currentClock{&systemClock};

std::mutex randomLock;
std::mt19937 seededRandom;
bool randomSeeded = false;
std::random_device deviceRandom;

}  // namespace

DWORD GetTickCount() {
  return currentClock.load()->Ticks();
}

void Sleep(DWORD ms) {
  currentClock.load()->Sleep(ms);
}

DWORD Random() {
  std::lock_guard<std::mutex> hold(randomLock);
  if (randomSeeded) return static_cast<DWORD>(seededRandom());
  return static_cast<DWORD>(deviceRandom());
}

void UseClock(Clock* clock) {
  currentClock.store(clock ? clock : &systemClock);
}

void UseRandomSeed(std::uint64_t seed) {
  std::lock_guard<std::mutex> hold(randomLock);
  randomSeeded = seed != 0;
  // Seeding again with the same value restarts the same sequence.
  if (randomSeeded) seededRandom.seed(static_cast<std::mt19937::result_type>(seed));
}

// Draws again on 0, because UseRandomSeed takes 0 to mean unseeded.
std::uint64_t DrawRandomSeed() {
  std::lock_guard<std::mutex> hold(randomLock);
  // The generator takes 32 bits of its seed; a wider one would only look different.
  std::uint64_t seed = 0;
  while (seed == 0) seed = deviceRandom();
  return seed;
}
