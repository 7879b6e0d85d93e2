/*
 * Carries the game from start-up to shutdown on two threads. Run hands over to an instance that is
 * already running, or else creates the window, opens the display, calls the derived game's set-up
 * hooks and starts the frame thread, while the calling thread serves window messages until the
 * frame thread ends. Teardown then goes in reverse order, and a recorded error text is shown
 * before the window closes. The request methods just store values and flags, which the frame
 * thread picks up between frames.
 */
#include "shell/game_shell.h"

#include <cstdio>
#include <cwchar>

#include "platform/os/instance/single_instance.h"
#include "platform/os/threads/clock.h"
#include "shell/settings_table.h"

namespace {

// The texts the display kit's own failures stand for, whatever the caller said.
constexpr HRESULT kNot16Bit = static_cast<HRESULT>(0xC8660120u);
constexpr HRESULT kMissingDisplayLibrary = static_cast<HRESULT>(0xC8660130u);

// The start-up claim of the single instance, then the other instance's window if one runs.
HWND ClaimOrFindRunning(const char16_t* className, const char16_t* title) {
  ClaimSingleInstance(className);
  return FindWindowW(className, title);
}

std::size_t Length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Copies as much of `text` as fits, always terminated.
void CopyText(char16_t* target, const char16_t* text, std::size_t capacity = kShellTextLength) {
  // Stopping at n + 1 keeps one unit for the terminator, so 260 units hold at most 259 of text.
  // The capacity must be at least 1, because the terminator is written in any case.
  std::size_t n = 0;
  for (; text[n] && n + 1 < capacity; ++n) target[n] = text[n];
  target[n] = 0;
}

void AppendText(char16_t* target, const char16_t* text) {
  // The target must be a terminated buffer of kShellTextLength units. With 250 in use, 10 remain:
  // 9 more units and the terminator.
  std::size_t used = Length(target);
  CopyText(target + used, text, kShellTextLength - used);
}

}  // namespace

GameShell::GameShell(const ShellConfig& config)
    : config_(config), displayMode_(config.displayMode) {
  // Both events reset themselves and start unsignalled, so a signal releases one wait and is then
  // gone.
  threadFinished_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  threadPaused_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (config_.title) {
    // The window class name comes from the title, \"Game\" giving \"Game WndCls\", and a second
    // instance searches by both. Without a title it stays empty and Run refuses the configuration.
    CopyText(className_, config_.title);
    AppendText(className_, u" WndCls");
  }
}

GameShell::~GameShell() {
  CloseHandle(threadFinished_);
  CloseHandle(threadPaused_);
}

HRESULT GameShell::Run() {
  HRESULT status = S_OK;
  if (!config_.instance || !config_.title || config_.frameRate == 0) {
    SetErrorText(u"Invalid configuration.", 0);
    status = E_FAIL;
  } else if (HWND running = ClaimOrFindRunning(className_, config_.title)) {
    // Setting the handle's low bit is the Pocket PC convention for bringing the windows it owns to
    // the front as well.
    SetForegroundWindow(
        reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | std::uintptr_t{1}));
    handedToRunning_ = true;
    return S_OK;
  } else if (FAILED(status = CreateMainWindow())) {
    // the error text is recorded; only the window is left to close
  } else {
    if (SUCCEEDED(status = OpenGameDisplay())) {
      // OnReleaseSystem follows a failure of either hook, so an override must cope with a set-up
      // that stopped halfway.
      if (FAILED(status = OnInitSystem()) ||
          FAILED(status = OnCreateVideo(display_, config_.instance))) {
        OnReleaseSystem();
      } else {
        quitRequested_ = 0;
        pauseHandshake_ = 0;
        ResetEvent(threadFinished_);
        ResetEvent(threadPaused_);
        // Created suspended so that its priority is set and the timer is running before the first
        // frame waits on it.
        frameThread_ = CreateThread(nullptr, 0, FrameThread, this, CREATE_SUSPENDED, nullptr);
        if (!frameThread_) {
          SetErrorText(u"Could not create primary thread.", static_cast<HRESULT>(GetLastError()));
          OnReleaseSystem();
          status = E_FAIL;
        } else {
          SetThreadPriority(frameThread_, THREAD_PRIORITY_ABOVE_NORMAL);
          Sleep(100);
          timer_.StartTimer(config_.frameRate);
          ResumeThread(frameThread_);
          RunMessageLoop();
          // The message loop has already used up the threadFinished_ signal, and the thread sets
          // that event shortly before it returns. Waiting on the thread handle makes sure it has
          // ended before the game's resources are released.
          WaitForSingleObject(frameThread_, INFINITE);
          Sleep(100);
          CloseHandle(frameThread_);
          frameThread_ = nullptr;
          OnReleaseSystem();
        }
      }
      CloseGameDisplay();
    } else {
      // A display that failed to open is not closed.
    }
  }
  if (errorText_[0]) {
    // The box below may wait for ever: what the player has goes to disk first, and Ctrl+C or
    // SIGTERM meanwhile end the process with the failure's status.
    settingsTable.WriteThrough();
    // E_FAIL, 0x80004005, gives exit status 5. A mode change that fails on the frame thread
    // records a text but leaves status at S_OK, whose low byte is 0, so 1 is used instead.
    EndOnCloseSignal((status & 0xFF) != 0 ? (status & 0xFF) : 1);
  }
  CloseMainWindow();
  KeepCloseSignals();
  return status;
}

HRESULT GameShell::RequestQuit() {
  quitRequested_ = 1;
  return S_OK;
}

HRESULT GameShell::RequestMinimize() {
  // A newer request overwrites one not yet taken. The number lets the window procedure drop old
  // requests: if the window is activated after request 3, requests up to 3 no longer minimise it.
  minimizeRequested_ = ++minimizeRequests_;
  return S_OK;
}

HRESULT GameShell::SkipFrames(DWORD count) {
  if (count == 0) return E_FAIL;
  // Replaces any count still running and does not add to it. Skipped frames miss OnFrame but are
  // still flipped and paced.
  framesToSkip_ = static_cast<std::int32_t>(count);
  return S_OK;
}

HRESULT GameShell::ChangeDisplayMode(DWORD mode) {
  // The mode is stored before the flag goes up, because the frame thread reads it once it sees the
  // flag. Before the thread exists, OpenGameDisplay takes the stored mode.
  displayMode_ = mode;
  if (frameThread_) modeChangeRequested_ = 1;
  return S_OK;
}

HRESULT GameShell::SetErrorText(const char16_t* text, HRESULT status) {
  if (!text) {
    CopyText(errorText_, u"Invalid error code description.");
    return E_FAIL;
  }
  if (status == kNot16Bit) {
    CopyText(errorText_, u"This application requires a 16-bit Pocket PC or Smartphone.");
  } else if (status == kMissingDisplayLibrary) {
    CopyText(errorText_,
             u"Missing or incorrect file: \"gx.dll\". Please copy this file to the \\windows "
             u"folder on this device.");
  } else {
    CopyText(errorText_, text);
    if (status != 0) {
      char code[32];
      // The longest result, with eight hex digits, is 23 characters and a terminator, so it fits
      // the 32 available.
      std::snprintf(code, sizeof code, "\nError code=0x%x.", static_cast<unsigned>(status));
      char16_t wide[32] = {};
      for (std::size_t i = 0; code[i] && i + 1 < std::size(wide); ++i) wide[i] = code[i];
      AppendText(errorText_, wide);
    }
  }
  return S_OK;
}

HRESULT GameShell::OnInitSystem() {
  return S_OK;
}
HRESULT GameShell::OnReleaseSystem() {
  return S_OK;
}
// Called by Run on the main thread and again on the frame thread after a mode change, so an
// override must be able to run more than once.
HRESULT GameShell::OnCreateVideo(CGapiDisplay&, HINSTANCE) {
  return S_OK;
}
// Runs on the frame thread, while the key and stylus hooks run on the main thread; state they
// share needs synchronising. A failure returned here ends the frame loop.
HRESULT GameShell::OnFrame(CGapiSurface&, DWORD) {
  return S_OK;
}
HRESULT GameShell::OnKeyDown(DWORD, GDKEYLIST&) {
  return S_OK;
}
HRESULT GameShell::OnKeyUp(DWORD, GDKEYLIST&) {
  return S_OK;
}
HRESULT GameShell::OnStylusDown(LONG, LONG) {
  return S_OK;
}
HRESULT GameShell::OnStylusUp(LONG, LONG) {
  return S_OK;
}
HRESULT GameShell::OnStylusDoubleClick(LONG, LONG) {
  return S_OK;
}
HRESULT GameShell::OnStylusMove(LONG, LONG) {
  return S_OK;
}

HRESULT GameShell::CreateMainWindow() {
  WNDCLASSW windowClass{};
  // Without CS_DBLCLKS the system sends no double-click message, and a quick second tap arrives as
  // another OnStylusDown.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | (config_.doubleClicks ? CS_DBLCLKS : 0);
  windowClass.lpfnWndProc = StaticWindowProc;
  windowClass.hInstance = config_.instance;
  windowClass.hIcon = LoadIconW(config_.instance, MAKEINTRESOURCEW(config_.iconId & 0xFFFF));
  windowClass.lpszClassName = className_;
  if (RegisterClassW(&windowClass) == 0) {
    SetErrorText(u"Could not register main window class.", 0);
    return E_FAIL;
  }
  // Passing this lets StaticWindowProc record the owner at WM_CREATE, so messages reach WindowProc
  // while the window is still being created.
  window_ = CreateWindowExW(WS_EX_TOPMOST, className_, config_.title, WS_VISIBLE, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            config_.instance, this);
  if (!window_) {
    SetErrorText(u"Could not create main window.", 0);
    return E_FAIL;
  }
  SetFocus(window_);
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetFullScreen(window_, true);
  return S_OK;
}

HRESULT GameShell::OpenGameDisplay() {
  HRESULT status;
  if (DWORD mode = displayMode_; mode != 0 && FAILED(status = display_.SetDisplayMode(mode))) {
    SetErrorText(u"Could not change display mode.", status);
    return status;
  }
  if (FAILED(status = display_.OpenDisplay(window_, config_.displayFlags))) {
    SetErrorText(u"Could not open display.", status);
    return status;
  }
  if (FAILED(status = display_.GetBackBuffer(&backBuffer_))) {
    SetErrorText(u"Could not retrieve backbuffer.", status);
    return status;
  }
  return S_OK;
}

HRESULT GameShell::CloseGameDisplay() {
  display_.CloseDisplay();
  return S_OK;
}

HRESULT GameShell::CloseMainWindow() {
  SetFullScreen(window_, false);
  // The box comes before DestroyWindow because the main window is its owner. window_ is null here
  // when the window was never created.
  if (errorText_[0]) {
    MessageBoxW(window_, errorText_, u"Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  return S_OK;
}

HRESULT GameShell::SetFullScreen(HWND window, bool on) {
  HWND taskbar = FindWindowW(u"HHTaskbar", nullptr);
  if (on) {
    SHFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    ShowWindow(taskbar, SW_HIDE);
    MoveWindow(window, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
  } else {
    ShowWindow(taskbar, SW_SHOW);
    SHFullScreen(window, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
  }
  return S_OK;
}
