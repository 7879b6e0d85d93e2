#pragma once
// Inside the OS layer, web face: the page's <canvas> behind the handheld's main window. The
// display is drawn onto the canvas, the page's keys, mouse and touches become the handheld's
// messages; the page itself (web/page.js) scales the canvas.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/os/window/host_window.h"

class FrameScaler;

class PageWindow final : public HostWindow {
 public:
  explicit PageWindow(std::function<void()> frameReady);
  ~PageWindow() override;

  void Pump(const PostHostMessage& post) override;
  void WaitForEvent(DWORD milliseconds) override;
  void Wake() override;
  void Show() override;
  // A page can neither minimise nor raise the browser's window.
  void Minimize() override {}
  void Raise() override {}
  bool Headless() const override { return false; }
  void FinishSetup() override;

 private:
  friend class HostWindow;
  // A new frame goes to the browser's thread straight from the game's frame thread: waking the
  // main thread to hand it on cost a thread switch per frame.
  void FrameArrived() override { Present(); }
  // Any thread.
  void Present();
  void UpdateLayout();

  std::unique_ptr<FrameScaler> scaler_;  // into the page's RGBA
  HostInputState input_;                 // the main thread's
  std::atomic<bool> hidden_{false};      // input_.minimized, for the presenting threads
  std::atomic<bool> setupDone_{false};
};
