#pragma once
// What a window offers the graphics kit: a place to hand finished frames over, from any thread,
// and the mapping from window pixels to display pixels. The window's owner shows the frames.

#include <cstdint>

#include "platform/os/types.h"

class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Copies one RGB565 frame (pitch in pixels) for the main thread to present. Thread-safe.
  // A frame equal to the last one handed over is not presented again.
  virtual void SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) = 0;

  // Turns a point in window pixels into display pixels (scale and letter-box), in place.
  // Thread-safe. Points outside the picture map outside the display rectangle.
  virtual void WindowToDisplay(LONG& x, LONG& y) const = 0;
};

// A window's frame sink held in use: while one lives, the window cannot withdraw its sink (a
// window being destroyed waits for it), so the sink can never be freed under its user. Keep
// uses short, and never withdraw a sink on a thread that holds a use of it.
class FrameSinkUse {
 public:
  FrameSinkUse() = default;
  ~FrameSinkUse();
  FrameSinkUse(FrameSinkUse&& other) noexcept;
  FrameSinkUse& operator=(FrameSinkUse&&) = delete;
  FrameSinkUse(const FrameSinkUse&) = delete;
  FrameSinkUse& operator=(const FrameSinkUse&) = delete;

  explicit operator bool() const { return sink_ != nullptr; }
  FrameSink* operator->() const { return sink_; }

 private:
  friend FrameSinkUse UseWindowFrameSink(HWND window);
  explicit FrameSinkUse(FrameSink* sink) : sink_(sink) {}
  FrameSink* sink_ = nullptr;
};

// The frame sink of a window made by CreateWindowExW, in use; empty for no such window.
FrameSinkUse UseWindowFrameSink(HWND window);

// Gives any handle value a frame sink of the caller's, without a desktop window: a program that
// shows the frames itself (null removes it, once no use of the old one is left).
void AttachFrameSink(HWND window, FrameSink* sink);
