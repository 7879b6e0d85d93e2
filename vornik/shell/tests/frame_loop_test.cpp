// The frame thread, the message loop and the routing of input to the hooks.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/os/present.h"
#include "shell/testing.h"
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
    os_testing::AttachFrameSink(MainWindow(), &sink);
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

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = 5s) {
  for (auto deadline = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
    if (condition()) return true;
  }
  return false;
}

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
    os_testing::ClearMessageQueue();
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
  std::thread player([&] {
    ASSERT_TRUE(WaitUntil([&] { return !shell.Active(); }));
    framesAtPause = shell.frames.load();
    HWND window = shell.MainWindow();
    PostMessageW(window, WM_MOUSEMOVE, 0, 10 | (20 << 16));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 10 | (20 << 16));
    ASSERT_TRUE(WaitUntil([&] { return shell.taps == 1; }));
    std::this_thread::sleep_for(300ms);  // a paused game draws nothing
    EXPECT_EQ(shell.frames, framesAtPause);
    EXPECT_EQ(shell.moves, 0);
    PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  });
  EXPECT_EQ(shell.Run(), S_OK);
  player.join();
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
  shell_testing::SetPauseAnnouncementHook([&] {
    int seen = shell.frames;
    WaitUntil([&] { return shell.frames >= seen + 2; }, 400ms);
  });
  std::atomic<bool> pausedInTime{false};
  std::thread watcher([&] {
    pausedInTime = WaitUntil([&] { return shell.pauseServed.load(); });
    shell.RequestQuit();  // also frees a main thread stuck in the pause
  });
  EXPECT_EQ(shell.Run(), S_OK);
  watcher.join();
  shell_testing::SetPauseAnnouncementHook(nullptr);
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
    ASSERT_TRUE(WaitUntil([&] { return !shell.Active(); }));
    PostMessageW(shell.MainWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
  });
  EXPECT_EQ(shell.Run(), S_OK);
  desktop.join();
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
