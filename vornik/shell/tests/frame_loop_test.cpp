// The frame thread, the message loop and the routing of input to the hooks.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/os/threads/clock.h"
#include "platform/os/window/present.h"
#include "shell/shell_hooks.h"
#include "shell/tests/shell_fixture.h"

namespace {

using namespace std::chrono_literals;

// Counts the frames the display hands over.
class CountingSink : public FrameSink {
 public:
  void SubmitFrame(const std::uint16_t*, int, int, int) override { ++flips; }
  void WindowToDisplay(LONG&, LONG&) const override {}
  std::atomic<int> flips{0};
};

// A shell whose display flips into a counting sink; input counts are atomics.
class CountingShell : public RecordingShell {
 public:
  HRESULT OnCreateVideo(CGapiDisplay&, HINSTANCE) override {
    ++videoCreations;
    AttachFrameSink(MainWindow(), &sink);
    return S_OK;
  }
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keys) override {
    ++keyCount;
    return RecordingShell::OnKeyDown(key, keys);
  }
  CountingSink sink;
  std::atomic<int> keyCount{0};
  std::atomic<int> videoCreations{0};
};

// Generous, so a loaded machine never fails a test that would pass given the time; a condition
// that never comes fails the test clearly instead of hanging it.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = 60s) {
  for (auto deadline = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
    if (condition()) return true;
  }
  return false;
}

// A helper thread that misses its condition ends the game, so the test fails instead of hanging.
template <typename Condition>
bool WaitOrQuit(GameShell& shell, Condition condition, const char* what) {
  if (WaitUntil(condition)) return true;
  ADD_FAILURE() << "timed out waiting until " << what;
  shell.RequestQuit();
  return false;
}

// The real clock, counting the frame thread's polls while it is paused.
class PollCountingClock : public Clock {
 public:
  DWORD Ticks() override {
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
  }
  void Sleep(DWORD ms) override {
    if (ms == 250) ++pausePolls;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  std::atomic<int> pausePolls{0};
};

TEST_F(ShellTest, SkippedFramesAreFlippedButNotDrawn) {
  struct Case {
    DWORD count;
    HRESULT result;
    int flipsBeforeFirstFrame;
  };
  for (Case c : {Case{3, S_OK, 3}, Case{0, E_FAIL, 0}}) {
    CountingShell shell;
    std::atomic<int> flipsBeforeFirstFrame{-1};
    shell.onFrame = [&](int frame) {
      if (frame == 0) flipsBeforeFirstFrame = shell.sink.flips.load();
      if (frame == 1) shell.RequestQuit();
      return S_OK;
    };
    EXPECT_EQ(shell.SkipFrames(c.count), c.result);
    EXPECT_EQ(shell.Run(), S_OK);
    EXPECT_EQ(flipsBeforeFirstFrame, c.flipsBeforeFirstFrame) << "SkipFrames(" << c.count << ")";
    UnregisterClassW(u"Shell Test WndCls", GetModuleHandleW(nullptr));
    ClearMessageQueue();
  }
}

TEST_F(ShellTest, HeldKeyGivesOneKeyDownAndOneKeyUp) {
  RecordingShell shell;
  constexpr LPARAM kFirst = 1, kRepeat = 1 | (1 << 30);
  constexpr LPARAM kRelease = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));
  shell.WindowProc(nullptr, WM_KEYDOWN, 0x26, kFirst);
  shell.WindowProc(nullptr, WM_KEYDOWN, 0x26, kRepeat);
  shell.WindowProc(nullptr, WM_KEYDOWN, 0x26, kRepeat);
  shell.WindowProc(nullptr, WM_KEYUP, 0x26, kRelease);
  EXPECT_EQ(shell.keysDown, std::vector<DWORD>{0x26});
  EXPECT_EQ(shell.keysUp, std::vector<DWORD>{0x26});
}

TEST_F(ShellTest, CloseCommandEndsTheGameOnlyAfterTheFrameThreadStops) {
  CountingShell shell;
  std::atomic<bool> closeSeenWhileDrawing{false};
  bool windowAliveAtRelease = false;
  shell.onFrame = [&](int frame) {
    if (frame == 1) {
      PostMessageW(shell.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
      // The main thread serves the close command while this frame is still being drawn.
      closeSeenWhileDrawing = WaitUntil([&] { return shell.QuitRequested(); });
    }
    return S_OK;
  };
  shell.onReleaseSystem = [&] { windowAliveAtRelease = shell.MainWindow() != nullptr; };
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_TRUE(closeSeenWhileDrawing);
  EXPECT_EQ(shell.frames, 2);  // no frame after the close command was seen
  EXPECT_TRUE(windowAliveAtRelease);
  EXPECT_EQ(shell.MainWindow(), nullptr);
}

TEST_F(ShellTest, QuitMessageLeavesTheLoopWaitingForTheFrameThread) {
  CountingShell shell;
  std::atomic<bool> messageServedAfterQuit{false};
  shell.onFrame = [&](int frame) {
    if (frame == 1) {
      PostQuitMessage(0);
      WaitUntil([&] { return shell.QuitRequested(); });
      // The loop has taken WM_QUIT but must go on serving messages until this thread ends.
      PostMessageW(shell.MainWindow(), WM_KEYDOWN, 0x28, 1);
      messageServedAfterQuit = WaitUntil([&] { return shell.keyCount > 0; });
    }
    return S_OK;
  };
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_TRUE(messageServedAfterQuit);
}

TEST_F(ShellTest, PauseStopsFramesAndStylusMovesButNotTapsAndResumes) {
  CountingShell shell;
  std::atomic<int> framesAtPause{-1};
  std::atomic<bool> resumedFlag{false};
  shell.onFrame = [&](int frame) {
    if (frame == 2) shell.RequestMinimize();
    if (shell.lastFlags & kFrameAfterPause) {
      resumedFlag = true;
      shell.RequestQuit();
    }
    return S_OK;
  };
  PollCountingClock clock;
  UseClock(&clock);
  std::thread player([&] {
    if (!WaitOrQuit(
            shell, [&] { return !shell.Active(); }, "the game paused"))
      return;
    framesAtPause = shell.frames.load();
    HWND window = shell.MainWindow();
    PostMessageW(window, WM_MOUSEMOVE, 0, 10 | (20 << 16));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 10 | (20 << 16));
    if (!WaitOrQuit(
            shell, [&] { return shell.taps == 1; }, "the tap arrived"))
      return;
    // A paused game draws nothing, however often its thread looks whether to go on.
    const int polls = clock.pausePolls;
    if (!WaitOrQuit(
            shell, [&] { return clock.pausePolls >= polls + 2; }, "the thread polled"))
      return;
    EXPECT_EQ(shell.frames, framesAtPause);
    EXPECT_EQ(shell.moves, 0);
    PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  });
  EXPECT_EQ(shell.Run(), S_OK);
  player.join();
  UseClock(nullptr);
  EXPECT_TRUE(resumedFlag);
  EXPECT_EQ(shell.taps, 1);
  EXPECT_EQ(shell.moves, 0);
}

// Notes when the window procedure has finished serving a pause.
class PausingShell : public CountingShell {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CountingShell::WindowProc(window, message, wParam, lParam);
    if (message == WM_PAUSE_FOR_MINIMIZE) pauseServed = true;
    return result;
  }
  std::atomic<bool> pauseServed{false};
};

TEST_F(ShellTest, PauseIsConfirmedWhereverTheFrameThreadLooksAtTheFlags) {
  PausingShell shell;
  shell.onFrame = [&](int frame) {
    if (frame == 1) shell.RequestMinimize();
    return S_OK;
  };
  // Between the two flags that announce the pause, the frame thread gets time to go round its
  // loop and look at both; whatever it saw, it must confirm the pause.
  std::atomic<bool> wentRound{false};
  SetPauseAnnouncementHook([&] {
    int seen = shell.frames;
    wentRound = WaitUntil([&] { return shell.frames >= seen + 2; });
  });
  std::atomic<bool> pausedInTime{false};
  std::thread watcher([&] {
    pausedInTime = WaitUntil([&] { return shell.pauseServed.load(); });
    shell.RequestQuit();  // also frees a main thread stuck in the pause
  });
  EXPECT_EQ(shell.Run(), S_OK);
  watcher.join();
  SetPauseAnnouncementHook(nullptr);
  EXPECT_TRUE(wentRound) << "the frame thread never looked at the flags between the two";
  EXPECT_TRUE(pausedInTime);
}

TEST_F(ShellTest, MinimisedDesktopWindowPausesThroughTheShell) {
  CountingShell shell;
  shell.onFrame = [&](int frame) {
    if (frame == 1) PostMessageW(shell.MainWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
    if (shell.lastFlags & kFrameAfterPause) shell.RequestQuit();
    return S_OK;
  };
  std::thread desktop([&] {
    if (!WaitOrQuit(
            shell, [&] { return !shell.Active(); }, "the game paused"))
      return;
    PostMessageW(shell.MainWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
  });
  EXPECT_EQ(shell.Run(), S_OK);
  desktop.join();
}

// Minimises and restores the window at once, as a quick pair of clicks on the taskbar does.
class FlickeringShell : public CountingShell {
 public:
  static constexpr UINT kFlicker = WM_USER + 60;
  bool restoreBehindPause = false;  // else the restore is queued before the pause is posted

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFlicker) {
      PostMessageW(window, WM_SIZE, SIZE_MINIMIZED, 0);
      if (!restoreBehindPause) PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
      return 0;
    }
    LRESULT result = CountingShell::WindowProc(window, message, wParam, lParam);
    if (message == WM_SIZE && restoreBehindPause) {
      // The frame thread takes the request at the top of its loop, before its next frame.
      const int seen = frames;
      if (!WaitUntil([&] { return frames >= seen + 2; })) ADD_FAILURE() << "no frames";
      PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    if (message == WM_PAUSE_FOR_MINIMIZE) {
      if (!Active()) ++pausesServed;
      pauseHandled = true;
    }
    if (message == WM_ACTIVATE) activateHandled = true;
    return result;
  }
  std::atomic<int> pausesServed{0};
  std::atomic<bool> pauseHandled{false};
  std::atomic<bool> activateHandled{false};
};

TEST_F(ShellTest, QuickMinimiseAndRestoreEndsRunning) {
  for (bool restoreBehindPause : {false, true}) {
    SCOPED_TRACE(restoreBehindPause ? "restore queued behind the pause" : "restore first");
    FlickeringShell shell;
    shell.restoreBehindPause = restoreBehindPause;
    shell.onFrame = [&](int frame) {
      if (frame == 1) PostMessageW(shell.MainWindow(), FlickeringShell::kFlicker, 0, 0);
      return S_OK;
    };
    std::atomic<bool> activeAtEnd{false};
    std::atomic<int> framesAtEnd{0};
    std::thread watcher([&] {
      if (WaitOrQuit(
              shell, [&] { return shell.pauseHandled && shell.activateHandled; },
              "both the pause and the restore were handled")) {
        // Frames go on after both: the game runs.
        const int seen = shell.frames;
        WaitUntil([&] { return !shell.Active() || shell.frames >= seen + 2; });
        framesAtEnd = shell.frames - seen;
        activeAtEnd = shell.Active();
        shell.RequestQuit();
      }
    });
    EXPECT_EQ(shell.Run(), S_OK);
    watcher.join();
    EXPECT_EQ(shell.pausesServed, 0);
    EXPECT_TRUE(activeAtEnd);
    EXPECT_GE(framesAtEnd, 2);
    UnregisterClassW(u"Shell Test WndCls", GetModuleHandleW(nullptr));
    ClearMessageQueue();
  }
}

TEST_F(ShellTest, DisplayModeChangeRecreatesVideoAndSendsTheCursorPosition) {
  CountingShell shell;
  std::atomic<bool> moveArrived{false};
  shell.onFrame = [&](int frame) {
    if (frame == 1) shell.ChangeDisplayMode(1);
    if (frame == 2) {
      moveArrived = WaitUntil([&] { return shell.moves > 0; });
      shell.RequestQuit();
    }
    return S_OK;
  };
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_EQ(shell.videoCreations, 2);
  EXPECT_TRUE(moveArrived);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ShellTest, FailedDisplayModeChangeEndsTheGameAndShowsWhy) {
  CountingShell shell;
  shell.onFrame = [&](int frame) {
    if (frame == 1) {
      kit_testing::FailNext(kit_testing::KitOperation::SetDisplayMode, E_FAIL);
      shell.ChangeDisplayMode(1);
    }
    return S_OK;
  };
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_EQ(shell.frames, 2);
  EXPECT_EQ(shell.videoCreations, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Could not change display mode.\nError code=0x80004005.");
}

}  // namespace
