#pragma once
// The application shell: main window, display, input, frame timer, the frame thread and the
// error text. The game derives from it and fills in the hooks.

#include <atomic>
#include <cstdint>

#include "platform/kit/gapidraw.h"
#include "platform/os/threads/sync.h"
#include "platform/os/window/window.h"

// Start-up configuration, copied whole into the shell.
struct ShellConfig {
  HINSTANCE instance;
  const char16_t* title;
  DWORD frameRate;
  DWORD displayFlags;
  DWORD displayMode;  // 0 leaves the mode alone
  DWORD doubleClicks;
  DWORD iconId;  // the low 16 bits are used
};

// frameFlags bits handed to OnFrame.
constexpr DWORD kFrameLate = 0x1;        // the last wait for the frame came back late
constexpr DWORD kFrameAfterPause = 0x2;  // the thread has just come back from a pause

// Posted by the frame thread to have the window procedure pause the game.
constexpr UINT WM_PAUSE_FOR_MINIMIZE = WM_USER + 1;

constexpr std::size_t kShellTextLength = 260;

class GameShell {
 public:
  explicit GameShell(const ShellConfig& config);

  // The virtual operations, in slot order.
  virtual HRESULT Run();
  virtual HRESULT RequestQuit();
  virtual HRESULT RequestMinimize();
  virtual HRESULT SkipFrames(DWORD count);
  virtual HRESULT ChangeDisplayMode(DWORD mode);
  virtual HRESULT SetErrorText(const char16_t* text, HRESULT status);
  virtual HRESULT OnInitSystem();
  virtual HRESULT OnReleaseSystem();
  virtual HRESULT OnCreateVideo(CGapiDisplay& display, HINSTANCE instance);
  virtual HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags);
  virtual HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList);
  virtual HRESULT OnKeyUp(DWORD key, GDKEYLIST& keyList);
  virtual HRESULT OnStylusDown(LONG x, LONG y);
  virtual HRESULT OnStylusUp(LONG x, LONG y);
  virtual HRESULT OnStylusDoubleClick(LONG x, LONG y);
  virtual HRESULT OnStylusMove(LONG x, LONG y);
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual ~GameShell();

  GameShell(const GameShell&) = delete;
  GameShell& operator=(const GameShell&) = delete;

  // The window class procedure; routes every message to the shell that owns the window.
  static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The frame thread's procedure; `shell` is the GameShell.
  static DWORD FrameThread(void* shell);

  const char16_t* ErrorText() const { return errorText_; }
  bool QuitRequested() const { return quitRequested_ != 0; }
  // Run found the game running already and brought its window to the front instead.
  bool HandedToRunningGame() const { return handedToRunning_; }
  bool Active() const { return active_ != 0; }
  HWND MainWindow() const { return window_; }
  // Whether OnKeyDown also gets the keyboard's repeats of a held key (off: first presses only).
  void PassKeyRepeats(bool on) { keyRepeats_ = on; }

 protected:
  HRESULT CreateMainWindow();
  HRESULT OpenGameDisplay();
  HRESULT CloseGameDisplay();
  HRESULT CloseMainWindow();
  HRESULT SetFullScreen(HWND window, bool on);

 private:
  void RunMessageLoop();
  void RunFrames();
  bool ServeModeChange();
  void PauseForMinimize();
  void ResumeAfterPause();
  void RouteStylus(UINT message, LPARAM lParam);
  // Whether the player has brought the window back since minimise request `request` was made.
  bool MinimizeSuperseded(std::int32_t request);

  // Shared between the main thread and the frame thread.
  HWND window_ = nullptr;
  std::atomic<std::int32_t> active_{1};
  std::atomic<std::int32_t> modeChangeRequested_{0};
  // Minimise requests are numbered from 1; this holds the newest one not yet taken, or 0.
  std::atomic<std::int32_t> minimizeRequested_{0};
  std::atomic<std::int32_t> minimizeRequests_{0};
  std::int32_t minimizeCancelledUpTo_ = 0;  // main thread only
  std::atomic<std::int32_t> framesToSkip_{0};
  HANDLE frameThread_ = nullptr;
  std::atomic<std::int32_t> quitRequested_{0};
  std::atomic<bool> handedToRunning_{false};
  std::atomic<bool> keyRepeats_{false};
  std::atomic<std::int32_t> pauseHandshake_{0};
  HANDLE threadFinished_ = nullptr;
  HANDLE threadPaused_ = nullptr;
  char16_t errorText_[kShellTextLength] = {};
  char16_t className_[kShellTextLength] = {};
  ShellConfig config_;
  std::atomic<DWORD> displayMode_;

 protected:
  CGapiDisplay display_;
  CGapiSurface backBuffer_;
  CGapiInput input_;
  CGapiTimer timer_;
};
