#pragma once
// Plays a recorded session from a second thread the way a player would: keys are posted to the
// window, stylus events are handed to the main thread, which calls the game's handlers between
// two looks at its messages. Every step waits for what it expects, with a generous upper bound.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "game/bot_player.h"
#include "platform/os/window/window.h"
#include "platform/os/window/window_hooks.h"
#include "record/recording_game.h"
#include "screens/panel_kind.h"

class SessionDriver {
 public:
  explicit SessionDriver(RecordingGame& game) : game_(game) {
    CGapiInput input;
    input.GetKeyList(&keys_);
    // The hook may still be running on the main thread after this driver is gone: it holds its
    // own share of the queue.
    SetBeforeWaitHook([queue = queue_] { queue->Run(); });
  }
  ~SessionDriver() { SetBeforeWaitHook({}); }

  // False (and a test failure) when `done` did not come true in time.
  bool WaitFor(const char* what, const std::function<bool(const GameSnapshot&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
      if (game_.QuitRequested()) break;
      if (done(game_.Snapshot())) return true;
      WaitFrames(1);
    }
    ADD_FAILURE() << "gave up waiting: " << what
                  << (game_.QuitRequested() ? " (the game ended)" : "");
    failed_ = true;
    return false;
  }
  bool Failed() const { return failed_; }

  // For a state in which no frames run (the window minimised).
  bool WaitWithoutFrames(const char* what, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "gave up waiting: " << what;
        failed_ = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // The game's first frame, which also means its window exists: only then may this thread post
  // to the window. False (and a test failure) when none came in time.
  bool WaitForFirstFrame() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (game_.Frames() == 0) {
      if (game_.QuitRequested() || std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the game showed no frame"
                      << (game_.QuitRequested() ? " (the game ended)" : "");
        failed_ = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void WaitFrames(std::uint64_t count) {
    const std::uint64_t target = game_.Frames() + count;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game_.Frames() < target && !game_.QuitRequested() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  void Key(DWORD code) {
    PostMessageW(game_.MainWindow(), WM_KEYDOWN, code, 0);
    PostMessageW(game_.MainWindow(), WM_KEYUP, code, 0);
  }
  void Post(UINT message, WPARAM wParam) { PostMessageW(game_.MainWindow(), message, wParam, 0); }

  // A stylus press and lift on the main thread; returns once both are handled.
  void Tap(LONG x, LONG y) {
    OnMainThread([this, x, y] {
      game_.OnStylusDown(x, y);
      game_.OnStylusMove(x, y);
      game_.OnStylusUp(x, y);
    });
  }

  // Taps the button `id` of the topmost panel once it shows.
  bool TapButton(DWORD id) {
    SnapshotRect rect{};
    const bool found = WaitFor("a button to tap", [&](const GameSnapshot& s) {
      if (s.panels.empty()) return false;
      for (const SnapshotButton& button : s.panels.back().buttons)
        if (button.id == id) rect = button.rect;
      return rect.right > rect.left;
    });
    if (found) Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return found;
  }

  // Lets the bot steer (only steer) once a frame until `done`.
  bool Play(const char* what, const std::function<bool(const GameSnapshot&)>& done) {
    return WaitFor(what, [&](const GameSnapshot& s) {
      if (done(s)) return true;
      const BotMove move = bot_.Next(s, s.difficulty);
      const DWORD steering[4] = {keys_.vkUp, keys_.vkRight, keys_.vkDown, keys_.vkLeft};
      if (move.kind == BotMove::Kind::Steer) Key(steering[move.direction]);
      return false;
    });
  }

  const GDKEYLIST& Keys() const { return keys_; }

 private:
  // Work handed to the main thread and what has been done of it.
  struct MainThreadQueue {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void()>> work;
    std::size_t queued = 0, finished = 0;

    void Run() {
      std::unique_lock lock(mutex);
      while (!work.empty()) {
        auto next = std::move(work.front());
        work.pop_front();
        lock.unlock();
        next();
        lock.lock();
        ++finished;
      }
      done.notify_all();
    }
  };

  void OnMainThread(std::function<void()> work) {
    MainThreadQueue& queue = *queue_;
    std::unique_lock lock(queue.mutex);
    queue.work.push_back(std::move(work));
    const std::size_t ticket = ++queue.queued;
    Post(WM_USER + 100, 0);  // wakes the message loop, which then runs the hook
    const bool ran = queue.done.wait_for(lock, std::chrono::seconds(30), [&] {
      return queue.finished >= ticket || game_.QuitRequested();
    });
    if (!ran) {
      ADD_FAILURE() << "the main thread did not take the stylus event";
      failed_ = true;
    }
  }

  RecordingGame& game_;
  GDKEYLIST keys_{};
  BotPlayer bot_;
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
  bool failed_ = false;
};
