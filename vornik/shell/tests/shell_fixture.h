/*
 * Lets tests run GameShell without a display and see what it called. SetUp points the environment
 * at temporary folders and SDL at its dummy drivers, so a RecordingShell is to be created after
 * it. The shell records callbacks and hands frames and release to replaceable functions, while a
 * hook collects message boxes instead of showing them.
 */
#pragma once
// A shell with recording hooks, run headless in a fresh device and runtime folder.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kit/testing/kit_testing.h"
#include "platform/os/files/resources.h"
#include "platform/os/window/window_hooks.h"
#include "shell/game_shell.h"

// TearDown unregisters "Shell Test WndCls", so a new title here needs the same change there.
inline ShellConfig TestConfig() {
  return ShellConfig{GetModuleHandleW(nullptr), u"Shell Test", 30, 0, 1, 0, 166};
}

class RecordingShell : public GameShell {
 public:
  explicit RecordingShell(const ShellConfig& config = TestConfig()) : GameShell(config) {}

  // Runs on the frame thread with the number of the frame (from 0); a failure ends the thread.
  std::function<HRESULT(int frame)> onFrame = [this](int frame) {
    // Quits on the third frame, number 2, so a shell left at its defaults still ends.
    if (frame >= 2) RequestQuit();
    return S_OK;
  };
  std::function<void()> onReleaseSystem;

  HRESULT OnFrame(CGapiSurface&, DWORD flags) override {
    lastFlags = flags;
    // The count rises before onFrame runs, so a failing frame is counted too.
    return onFrame(frames++);
  }
  HRESULT OnReleaseSystem() override {
    ++releases;
    if (onReleaseSystem) onReleaseSystem();
    return S_OK;
  }
  HRESULT OnKeyDown(DWORD key, GDKEYLIST&) override {
    keysDown.push_back(key);
    return S_OK;
  }
  HRESULT OnKeyUp(DWORD key, GDKEYLIST&) override {
    keysUp.push_back(key);
    return S_OK;
  }
  HRESULT OnStylusDown(LONG, LONG) override {
    ++taps;
    return S_OK;
  }
  HRESULT OnStylusMove(LONG, LONG) override {
    ++moves;
    return S_OK;
  }

  using GameShell::SetErrorText;

  // Atomic because the frame thread writes while the test's thread may read.
  std::atomic<int> frames{0};
  std::atomic<DWORD> lastFlags{0};
  std::atomic<int> releases{0};
  std::atomic<int> taps{0};
  std::atomic<int> moves{0};
  std::vector<DWORD> keysDown, keysUp;  // main thread only
};

struct ShownBox {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; leftovers under the same name are removed
    // first.
    folder_ = std::filesystem::temp_directory_path() /
              ("vornik-shell-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "device");
    std::filesystem::create_directories(folder_ / "runtime");
    setenv("VORNIK_DEVICE_DIR", (folder_ / "device").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetMessageBoxHook(
        [this](HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
          // Boxes may come from a thread other than the test's.
          std::lock_guard<std::mutex> hold(boxesLock_);
          boxes_.push_back({owner, text, caption, type});
          return 1;
        });
  }
  void TearDown() override {
    // Comes first because the hook captures this fixture, which is destroyed after TearDown.
    SetMessageBoxHook(nullptr);
    ClearMessageQueue();
    kit_testing::ClearFailures();
    UnregisterClassW(u"Shell Test WndCls", GetModuleHandleW(nullptr));
    std::filesystem::remove_all(folder_);
  }

  // Returns a copy, so the caller can inspect it without the lock.
  std::vector<ShownBox> Boxes() {
    std::lock_guard<std::mutex> hold(boxesLock_);
    return boxes_;
  }

  std::filesystem::path folder_;
  std::mutex boxesLock_;
  std::vector<ShownBox> boxes_;
};
