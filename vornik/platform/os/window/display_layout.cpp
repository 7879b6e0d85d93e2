// Where the display's picture sits in a window, shared by both faces.

#include "platform/os/window/display_layout.h"

#include <algorithm>

#include "platform/os/window/display_size.h"

DisplayLayout DisplayLayout::Fit(int windowWidth, int windowHeight) {
  DisplayLayout layout;
  // Integer division keeps the scale whole: a 500x700 window gives min(2, 2), so 480x640 at (10,
  // 30).
  int scale = std::min(windowWidth / kDisplayWidth, windowHeight / kDisplayHeight);
  if (scale >= 1) {
    layout.width = kDisplayWidth * scale;
    layout.height = kDisplayHeight * scale;
  } else {  // smaller than the display itself: shrink, keeping the shape
    // A 200x200 window gives min(200, 150), so 150x200. At least 1 keeps the layout from being
    // empty.
    layout.width =
        std::max(1, std::min(windowWidth, windowHeight * kDisplayWidth / kDisplayHeight));
    layout.height = std::max(1, layout.width * kDisplayHeight / kDisplayWidth);
  }
  layout.x = (windowWidth - layout.width) / 2;
  layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

void DisplayLayout::WindowToDisplay(LONG& px, LONG& py) const {
  if (width <= 0 || height <= 0) return;
  auto map = [](LONG v, int origin, int size, int logical) {
    // 64 bits keep the product from overflowing. Plain division rounds towards zero: at double
    // scale, -1 would land on pixel 0 instead of -1.
    long long scaled = static_cast<long long>(v - origin) * logical;
    return static_cast<LONG>(scaled >= 0 ? scaled / size : (scaled - size + 1) / size);
  };
  px = map(px, x, width, kDisplayWidth);
  py = map(py, y, height, kDisplayHeight);
}
