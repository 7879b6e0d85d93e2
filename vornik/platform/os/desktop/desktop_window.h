#pragma once
// Inside the OS layer, desktop face: the SDL window behind the handheld's main window. It draws
// the display into the window's own picture by the CPU, reads SDL's events and gamepads, and
// switches full screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/desktop/window_placement.h"
#include "platform/os/window/host_window.h"

struct SDL_Window;
struct SDL_Surface;
class FrameScaler;

class DesktopWindow final : public HostWindow {
 public:
  explicit DesktopWindow(std::function<void()> frameReady);
  ~DesktopWindow() override;

  void Pump(const PostHostMessage& post) override;
  void WaitForEvent(DWORD milliseconds) override;
  void Wake() override;
  void Show() override;
  void Minimize() override;
  void Raise() override;
  bool Headless() const override { return headless_; }
  void FinishSetup() override;

  SDL_Window* Handle() const { return window_; }

 private:
  friend class HostWindow;
  void Present();
  bool DrawFrameInto(SDL_Surface* surface, bool whole);
  void UpdateLayout();
  void ToggleFullScreen();
  void OpenControllersOnce();

  SDL_Window* window_ = nullptr;
  // The window's own picture, drawn by the CPU: no graphics context to start or keep in memory.
  SDL_Surface* shownSurface_ = nullptr;  // the surface last drawn into; a new one is drawn whole
  bool drawWhole_ = true;                // the layout changed since the last drawing
  std::unique_ptr<FrameScaler> scaler_;  // for the window's 32-bit pixel format
  std::uint32_t scalerFormat_ = 0;
  HostInputState input_;
  FullScreenSwitch fullScreen_;
  bool controllersOpened_ = false;
  bool headless_ = false;
  bool setupDone_ = false;
};
