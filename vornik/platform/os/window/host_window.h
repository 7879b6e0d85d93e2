#pragma once
// Inside the OS layer: the window the handheld's main window stands on, as the message loop and
// the kit see it, whichever face carries it (a desktop window or a web page's canvas). It shows
// the display scaled, turns the face's input into the handheld's messages and presents the
// frames the kit hands over. Only the main thread calls it, except the FrameSink operations,
// Wake and CursorPos. Each face makes its own kind in its own folder (Create).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/os/types.h"
#include "platform/os/window/display_layout.h"
#include "platform/os/window/host_input.h"
#include "platform/os/window/present.h"

class HostWindow : public FrameSink {
 public:
  // Opens the face (once) and a window; on failure returns null and sets `reason`.
  // `frameReady` runs on the handing-over thread after a new frame arrived.
  static std::unique_ptr<HostWindow> Create(const std::string& title,
                                            std::span<const std::uint8_t> iconPng,
                                            bool doubleClicks, std::function<void()> frameReady,
                                            std::string& reason);
  ~HostWindow() override = default;

  void SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) final;
  void WindowToDisplay(LONG& x, LONG& y) const final;

  // Turns waiting input into messages and presents a newly handed-over frame.
  virtual void Pump(const PostHostMessage& post) = 0;
  // Blocks until input (or a wake-up) arrives or the time passes.
  virtual void WaitForEvent(DWORD milliseconds) = 0;
  // Ends a WaitForEvent early; any thread.
  virtual void Wake() = 0;

  virtual void Show() = 0;
  virtual void Minimize() = 0;
  virtual void Raise() = 0;
  // True when nothing is on a screen (no events to wait for).
  virtual bool Headless() const = 0;
  // Makes what the window still lacks to present (main thread); done at the latest by the first
  // present.
  virtual void FinishSetup() = 0;

  POINT CursorPos() const { return {cursorX_.load(), cursorY_.load()}; }
  // The last frame handed over, RGB565 240x320 (empty before the first).
  std::vector<std::uint16_t> LastFrame() const;

 protected:
  explicit HostWindow(std::function<void()> frameReady);
  // Lays the picture out in a window (or canvas) of this many pixels; returns the picture's
  // rectangle for the input translation.
  RECT SetLayout(int windowWidth, int windowHeight);
  void SetCursor(LONG x, LONG y) {
    cursorX_ = x;
    cursorY_ = y;
  }
  // On the handing-over thread, after a new frame arrived: runs `frameReady`, so that the main
  // thread presents it. A face that can show a frame from any thread presents it here instead.
  virtual void FrameArrived();

  // The frame handover, guarded by frameLock_.
  mutable std::mutex frameLock_;
  std::vector<std::uint16_t> frame_;  // last frame handed over
  bool frameDirty_ = true;
  bool frameSubmitted_ = false;  // the game has handed over a frame of its own
  DisplayLayout layout_;

 private:
  std::function<void()> frameReady_;
  std::atomic<LONG> cursorX_{0};
  std::atomic<LONG> cursorY_{0};
};

// True once the face could not be opened or runs without a screen: messages go to stderr only.
bool HostIsHeadless();
// The reason the face gave for the last failure to open a window, or empty.
std::string LastHostFailure();
// Shows a message box where the face can show one (the page: its message line); false otherwise.
bool ShowHostMessageBox(HostWindow* owner, const std::string& caption, const std::string& text,
                        bool error);
