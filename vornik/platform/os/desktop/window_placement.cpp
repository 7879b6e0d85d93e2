/*
 * Sets the window's desktop name, computes its first scale and carries its placement across full
 * screen.
 */
#include "platform/os/desktop/window_placement.h"

#include <algorithm>
#include <cstdlib>

#include "platform/os/window/display_size.h"

void NameDesktopWindows() {
  // Read by SDL's X11 and Wayland drivers when the video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopAppId, 0);
  // The final 0 keeps a value already set.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopAppId, 0);
}

int InitialWindowScale(int usableWidth, int usableHeight) {
  const int byWidth = usableWidth / kDisplayWidth;
  const int byHeight = (usableHeight - kWindowFrameAllowance) / kDisplayHeight;
  // A desktop too small yields 0 or less, raised to 1.
  return std::max(1, std::min(byWidth, byHeight));
}

FullScreenSwitch::Step FullScreenSwitch::Toggle(bool fullScreenNow, const WindowPlacement& now) {
  Step step;
  if (fullScreenNow) {
    step.fullScreen = false;
    step.restore = before_;
    // Forgotten once handed out, so it cannot be restored twice.
    before_.reset();
  } else {
    step.fullScreen = true;
    before_ = now;
  }
  return step;
}
