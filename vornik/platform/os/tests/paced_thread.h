#pragma once
// A stand-in frame thread paced as the frame timer paces the real one: it runs one frame each
// time the test lets it, beside whatever the test does until it waits for that frame. Neither
// thread can starve the other, however unfair the scheduler (ThreadSanitizer's is), and each
// frame still overlaps the test's own work, so ThreadSanitizer still sees any race between them.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace test_threads {

class PacedThread {
 public:
  explicit PacedThread(std::function<void()> frame)
      : frame_(std::move(frame)), thread_([this] { Serve(); }) {}
  // Stops after the frame under way, if any.
  ~PacedThread() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  PacedThread(const PacedThread&) = delete;
  PacedThread& operator=(const PacedThread&) = delete;

  // Lets one more frame run; it runs beside what the caller does until Await.
  void Start() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++started_;
    }
    changed_.notify_all();
  }

  // Waits until every frame started has run. A frame that has not ended within a generous bound
  // is stuck for good (a deadlock): the test says so and the program ends instead of hanging.
  void Await() {
    std::unique_lock<std::mutex> hold(lock_);
    if (!changed_.wait_for(hold, std::chrono::minutes(2), [this] { return ran_ == started_; })) {
      ADD_FAILURE() << "the paced thread's frame " << ran_ + 1 << " did not end";
      std::fflush(stdout);
      std::abort();
    }
  }

  // One frame, waited for.
  void Step() {
    Start();
    Await();
  }

  int Frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return ran_;
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      changed_.wait(hold, [this] { return stopping_ || ran_ < started_; });
      if (stopping_) return;
      hold.unlock();
      frame_();
      hold.lock();
      ++ran_;
      changed_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  int started_ = 0;
  int ran_ = 0;
  bool stopping_ = false;
  std::function<void()> frame_;
  std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace test_threads
