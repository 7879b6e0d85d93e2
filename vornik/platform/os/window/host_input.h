#pragma once
// Inside the OS layer: what each face's input translation shares, whichever events it reads
// (the desktop's or the page's): the state kept between events, what the window must do after
// one, and how the messages are posted.

#include <functional>

#include "platform/os/types.h"

// What the translation remembers between events.
struct HostInputState {
  bool doubleClicks = false;  // the window class asks for double clicks
  bool minimized = false;
  LONG cursorX = 0, cursorY = 0;  // the last pointer position in window pixels
  // Where the display's picture lies, window pixels, right and bottom exclusive; while empty the
  // whole window counts. A press beside it is no stylus press, and neither is the rest of that
  // press; a drag that leaves it stays on its edge.
  RECT picture{0, 0, 0, 0};
  bool pressBeside = false;
};

// What the window itself must do after an event, beside the messages posted.
enum class HostAction { None, Present, Relayout, ToggleFullScreen, OpenController };

using PostHostMessage = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
