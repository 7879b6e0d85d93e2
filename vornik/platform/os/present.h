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

// The frame sink of a window made by CreateWindowExW, or null for no such window.
FrameSink* GetWindowFrameSink(HWND window);

namespace os_testing {
// Lets a test give any handle value a frame sink, without a real window (null removes it).
void AttachFrameSink(HWND window, FrameSink* sink);
}  // namespace os_testing
