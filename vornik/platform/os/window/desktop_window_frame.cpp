// The frame handover both windows share, the desktop's and the page's: the frame thread hands in
// whole frames, the window shows the last one.
#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/os/window/desktop_window.h"
#include "platform/os/window/display_size.h"

void DesktopWindow::SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) {
  if (width != kDisplayWidth || height != kDisplayHeight) return;
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    bool same = true;
    for (int y = 0; y < kDisplayHeight; ++y) {
      const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      std::uint16_t* kept = frame_.data() + y * kDisplayWidth;
      if (same && std::memcmp(kept, row, kDisplayWidth * sizeof(std::uint16_t)) == 0) continue;
      same = false;
      std::memcpy(kept, row, kDisplayWidth * sizeof(std::uint16_t));
    }
    if (same) return;
    frameDirty_ = true;
    frameSubmitted_ = true;
  }
  if (frameReady_) frameReady_();
}

void DesktopWindow::WindowToDisplay(LONG& x, LONG& y) const {
  std::lock_guard<std::mutex> hold(frameLock_);
  layout_.WindowToDisplay(x, y);
}

std::vector<std::uint16_t> DesktopWindow::LastFrame() const {
  std::lock_guard<std::mutex> hold(frameLock_);
  return frame_;
}
