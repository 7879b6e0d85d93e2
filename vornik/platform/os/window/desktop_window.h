#pragma once
// Inside the OS layer: the desktop window behind the handheld's main window. It shows the
// display scaled by a whole number, turns desktop input into the handheld's messages and
// presents the frames the kit hands over. Only the main thread calls it, except the FrameSink
// operations and GetCursorPos.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/os/types.h"
#include "platform/os/window/desktop_input.h"
#include "platform/os/window/present.h"
#include "platform/os/window/window_placement.h"

struct SDL_Window;
struct SDL_Surface;
class FrameScaler;

// Where a 240x320 picture sits inside a window: the largest whole scale that fits, centred.
struct DisplayLayout {
  int x = 0, y = 0, width = 0, height = 0;
  static DisplayLayout Fit(int windowWidth, int windowHeight);
  // Turns a point in window pixels into display pixels, in place. Floor division, so points
  // left of or above the picture stay outside the display. An empty layout leaves the point.
  void WindowToDisplay(LONG& x, LONG& y) const;
};

class DesktopWindow final : public FrameSink {
 public:
  // Opens the desktop (once) and a window; on failure returns null and sets `reason`.
  // `frameReady` runs on the handing-over thread after a new frame arrived.
  static std::unique_ptr<DesktopWindow> Create(const std::string& title,
                                               std::span<const std::uint8_t> iconPng,
                                               bool doubleClicks, std::function<void()> frameReady,
                                               std::string& reason);
  ~DesktopWindow() override;

  void SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) override;
  void WindowToDisplay(LONG& x, LONG& y) const override;

  // Turns waiting desktop events into messages and presents a newly handed-over frame.
  void Pump(const PostDesktopMessage& post);
  // Blocks until a desktop event (or a wake-up) arrives or the time passes.
  void WaitForEvent(DWORD milliseconds);
  // Ends a WaitForEvent early; any thread.
  void Wake();

  void Show();
  void Minimize();
  void Raise();
  POINT CursorPos() const { return {cursorX_.load(), cursorY_.load()}; }
  bool Headless() const { return headless_; }
  // Makes what the window still lacks to present (main thread); done at the latest by the first
  // present.
  void FinishSetup();
  // The last frame handed over, RGB565 240x320 (empty before the first).
  std::vector<std::uint16_t> LastFrame() const;
  SDL_Window* Handle() const { return window_; }

 private:
  DesktopWindow() = default;
  void Present();
  bool DrawFrameInto(SDL_Surface* surface, bool whole);
  void UpdateLayout();
  void ToggleFullScreen();
  void OpenControllersOnce();

  SDL_Window* window_ = nullptr;
  // The window's own picture, drawn by the CPU: no graphics context to start or keep in memory.
  // (The web edition's page window keeps none of the SDL state marked [[maybe_unused]].)
  [[maybe_unused]] SDL_Surface* shownSurface_ = nullptr;  // the surface last drawn into; a new
                                                          // one is drawn whole
  [[maybe_unused]] bool drawWhole_ = true;  // the layout changed since the last drawing
  std::unique_ptr<FrameScaler> scaler_;     // for the window's 32-bit pixel format
  [[maybe_unused]] std::uint32_t scalerFormat_ = 0;
  DesktopInputState input_;
  std::function<void()> frameReady_;
  FullScreenSwitch fullScreen_;
  [[maybe_unused]] bool controllersOpened_ = false;
  bool headless_ = false;
  bool setupDone_ = false;

  mutable std::mutex frameLock_;
  std::vector<std::uint16_t> frame_;  // last frame handed over
  bool frameDirty_ = false;
  bool frameSubmitted_ = false;  // the game has handed over a frame of its own
  DisplayLayout layout_;         // guarded by frameLock_

  std::atomic<LONG> cursorX_{0};
  std::atomic<LONG> cursorY_{0};
};

// True once a desktop could not be opened or runs without a screen: messages go to stderr only.
bool DesktopIsHeadless();
// The reason the desktop gave for the last failure to open a window, or empty.
std::string LastDesktopFailure();
// Shows a message box on the desktop when one can be shown; false otherwise.
bool ShowDesktopMessageBox(DesktopWindow* owner, const std::string& caption,
                           const std::string& text, bool error);
