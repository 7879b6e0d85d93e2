#pragma once
// Forces an interleaving: work started on a second thread from inside the moment under test,
// and a way to learn, before leaving that moment, whether the work ran through or is waiting
// (asleep, which it only is waiting for a lock the caller holds). Linux only: it reads the
// thread's state from /proc.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace test_threads {

// The scheduler state letter of one of this process's threads ('R' running, 'S' asleep...).
inline char ThreadState(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

class Intruder {
 public:
  explicit Intruder(std::function<void()> work)
      : thread_([this, work = std::move(work)] {
          tid_ = static_cast<pid_t>(::syscall(SYS_gettid));
          work();
          finished_ = true;
        }) {}
  ~Intruder() { thread_.join(); }
  Intruder(const Intruder&) = delete;
  Intruder& operator=(const Intruder&) = delete;

  // True: the work ran through; false: it waits for the caller. Fails the test when neither
  // happens within a generous bound.
  bool RanThrough() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (finished_) return true;
      const pid_t tid = tid_;
      if (tid != 0 && ThreadState(tid) == 'S' && !finished_) return false;
      // Asleep between looks, so this thread never takes the CPU from the one it waits for.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ADD_FAILURE() << "the second thread neither finished nor waited within the bound";
    return finished_;
  }

 private:
  std::atomic<pid_t> tid_{0};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace test_threads
