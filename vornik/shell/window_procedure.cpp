// The main window's procedure: routes keys and the stylus to the game's hooks, and pauses and
// resumes the game as the window is minimised and restored.

#include <atomic>
#include <functional>
#include <mutex>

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

constexpr DWORD kDeactivated = 0;  // low word of WM_ACTIVATE's wParam
}  // namespace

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
      if ((lParam & (1 << 30)) == 0) {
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
