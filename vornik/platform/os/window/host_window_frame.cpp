// The frame handover both faces share: the frame thread hands in whole frames, the window shows
// the last one.
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/os/window/display_size.h"
#include "platform/os/window/host_window.h"

// Keeps one whole frame as the meeting point of the thread that draws and the thread that shows: a
// hand-over compares and copies under frameLock_, then signals through FrameArrived. The layout
// sits under the same lock, so a point is never mapped with a half-changed rectangle.
HostWindow::HostWindow(std::function<void()> frameReady)
    : frame_(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight, 0),
      frameReady_(std::move(frameReady)) {}

void HostWindow::SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) {
  if (width != kDisplayWidth || height != kDisplayHeight) return;
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    bool same = true;
    for (int y = 0; y < kDisplayHeight; ++y) {
      const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      std::uint16_t* kept = frame_.data() + y * kDisplayWidth;
      // Rows are compared only until the first difference; from there on they are copied unseen,
      // as the rows above already match.
      if (same && std::memcmp(kept, row, kDisplayWidth * sizeof(std::uint16_t)) == 0) continue;
      same = false;
      std::memcpy(kept, row, kDisplayWidth * sizeof(std::uint16_t));
    }
    if (same) return;
    frameDirty_ = true;
    frameSubmitted_ = true;
  }
  // Called with frameLock_ released: an override that presents here may need that lock, and
  // std::mutex cannot be taken twice by one thread.
  FrameArrived();
}

void HostWindow::FrameArrived() {
  if (frameReady_) frameReady_();
}

void HostWindow::WindowToDisplay(LONG& x, LONG& y) const {
  std::lock_guard<std::mutex> hold(frameLock_);
  layout_.WindowToDisplay(x, y);
}

std::vector<std::uint16_t> HostWindow::LastFrame() const {
  std::lock_guard<std::mutex> hold(frameLock_);
  return frame_;
}

RECT HostWindow::SetLayout(int windowWidth, int windowHeight) {
  std::lock_guard<std::mutex> hold(frameLock_);
  layout_ = DisplayLayout::Fit(windowWidth, windowHeight);
  return RECT{layout_.x, layout_.y, layout_.x + layout_.width, layout_.y + layout_.height};
}
