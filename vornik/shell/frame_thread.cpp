// The two loops of the shell: the frame thread that paces, runs and flips frames, and the main
// thread's message loop with the window procedure that routes input to the game's hooks.

#include <atomic>
#include <functional>
#include <mutex>

#include "platform/os/threads/clock.h"
#include "shell/game_shell.h"
#include "shell/shell_hooks.h"

namespace {
// The shell that owns the main window; set when the window is created.
std::atomic<GameShell*> windowOwner{nullptr};

std::mutex pauseHookLock;
std::function<void()> pauseAnnouncementHook;

void RunPauseAnnouncementHook() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> hold(pauseHookLock);
    hook = pauseAnnouncementHook;
  }
  if (hook) hook();
}

constexpr DWORD kMessageLoopSlice = 250;
constexpr DWORD kPausePoll = 250;
constexpr DWORD kDeactivated = 0;  // low word of WM_ACTIVATE's wParam
}  // namespace

DWORD GameShell::FrameThread(void* shell) {
  static_cast<GameShell*>(shell)->RunFrames();
  return 0;
}

void GameShell::RunFrames() {
  DWORD frameFlags = 0;
  while (!quitRequested_) {
    if (modeChangeRequested_ && !quitRequested_ && !ServeModeChange()) break;
    if (minimizeRequested_ && !quitRequested_) {
      const std::int32_t request = minimizeRequested_.exchange(0);
      PostMessageW(window_, WM_PAUSE_FOR_MINIMIZE, static_cast<WPARAM>(request), 0);
    }
    if (!quitRequested_ && active_) {
      if (framesToSkip_ > 0) {
        --framesToSkip_;
      } else if (FAILED(OnFrame(backBuffer_, frameFlags))) {
        break;
      }
    }
    if (!quitRequested_ && active_ && display_.Flip() == GDERR_BACKBUFFERLOST) {
      display_.GetBackBuffer(&backBuffer_);
    }
    frameFlags &= ~kFrameLate;
    if (!quitRequested_ && active_ && timer_.WaitForNextFrame() == GDWARN_FRAMELATE) {
      frameFlags |= kFrameLate;
      Sleep(1);
    }
    frameFlags &= ~kFrameAfterPause;
    if (!quitRequested_ && !active_) {
      if (pauseHandshake_) SetEvent(threadPaused_);
      while (!quitRequested_ && !active_) Sleep(kPausePoll);
      frameFlags |= kFrameAfterPause;
    }
  }
  SetEvent(threadPaused_);
  SetEvent(threadFinished_);
}

// Serves a display mode change on the frame thread; false ends the thread.
bool GameShell::ServeModeChange() {
  HRESULT status;
  if (FAILED(status = display_.SetDisplayMode(displayMode_))) {
    SetErrorText(u"Could not change display mode.", status);
    return false;
  }
  if (FAILED(status = display_.GetBackBuffer(&backBuffer_))) {
    SetErrorText(u"Could not retrieve backbuffer.", status);
    return false;
  }
  if (FAILED(OnCreateVideo(display_, config_.instance))) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  PostMessageW(window_, WM_MOUSEMOVE, 0, static_cast<LPARAM>(cursor.x | (cursor.y << 16)));
  Sleep(10);
  timer_.StartTimer(config_.frameRate);
  modeChangeRequested_ = 0;
  return true;
}

void GameShell::RunMessageLoop() {
  for (;;) {
    DWORD result =
        MsgWaitForMultipleObjectsEx(1, &threadFinished_, kMessageLoopSlice, QS_ALLINPUT, 0);
    if (result == WAIT_OBJECT_0) return;
    if (result != WAIT_OBJECT_0 + 1 && result != WAIT_TIMEOUT) {
      quitRequested_ = 1;
      continue;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quitRequested_ = 1;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

LRESULT GameShell::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    windowOwner = static_cast<GameShell*>(create->lpCreateParams);
  }
  if (GameShell* owner = windowOwner.load())
    return owner->WindowProc(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT GameShell::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == kDeactivated) {
        if (!quitRequested_ && active_) SetForegroundWindow(window);
      } else {
        if (!active_) ResumeAfterPause();
        // The window is back: a minimise asked for before now must not take it away again.
        minimizeCancelledUpTo_ = minimizeRequests_;
      }
      return 0;
    case WM_SIZE:
      // The desktop's minimise button: pause the way the handheld does.
      if (wParam == SIZE_MINIMIZED && active_ && !quitRequested_) RequestMinimize();
      return 0;
    case WM_KEYDOWN:
      if ((lParam & (1 << 30)) == 0 || keyRepeats_) {
        GDKEYLIST keys{};
        input_.GetKeyList(&keys);
        OnKeyDown(static_cast<DWORD>(wParam), keys);
      }
      return 0;
    case WM_KEYUP: {
      GDKEYLIST keys{};
      input_.GetKeyList(&keys);
      OnKeyUp(static_cast<DWORD>(wParam), keys);
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        quitRequested_ = 1;
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (!active_) break;
      RouteStylus(message, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      RouteStylus(message, lParam);
      return 0;
    case WM_PAUSE_FOR_MINIMIZE:
      if (active_ && !MinimizeSuperseded(static_cast<std::int32_t>(wParam))) PauseForMinimize();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void GameShell::RouteStylus(UINT message, LPARAM lParam) {
  POINT point{LOWORD(static_cast<std::uintptr_t>(lParam)),
              HIWORD(static_cast<std::uintptr_t>(lParam))};
  display_.DeviceToLogical(&point);
  switch (message) {
    case WM_MOUSEMOVE:
      OnStylusMove(point.x, point.y);
      break;
    case WM_LBUTTONDOWN:
      OnStylusDown(point.x, point.y);
      break;
    case WM_LBUTTONUP:
      OnStylusUp(point.x, point.y);
      break;
    case WM_LBUTTONDBLCLK:
      OnStylusDoubleClick(point.x, point.y);
      break;
    default:
      break;
  }
}

bool GameShell::MinimizeSuperseded(std::int32_t request) {
  if (request != 0 && request <= minimizeCancelledUpTo_) return true;
  // A restore may already wait behind this request in the queue.
  MSG waiting{};
  return PeekMessageW(&waiting, window_, WM_ACTIVATE, WM_ACTIVATE, 0) &&
         LOWORD(waiting.wParam) != kDeactivated;
}

void GameShell::PauseForMinimize() {
  // The handshake goes up first: a frame thread that finds the game inactive must always find it
  // too, or it would never confirm and this thread would wait for ever.
  pauseHandshake_ = 1;
  RunPauseAnnouncementHook();
  active_ = 0;
  WaitForSingleObject(threadPaused_, INFINITE);
  SetFullScreen(window_, false);
  ShowWindow(window_, SW_MINIMIZE);
  input_.CloseInput();
  display_.SuspendDisplay();
}

void GameShell::ResumeAfterPause() {
  SetFullScreen(window_, true);
  input_.OpenInput();
  display_.ResumeDisplay();
  timer_.StartTimer(config_.frameRate);
  active_ = 1;
}

void SetPauseAnnouncementHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> hold(pauseHookLock);
  pauseAnnouncementHook = std::move(hook);
}
