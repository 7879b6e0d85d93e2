#pragma once
// Inside the OS layer: how one desktop event becomes the handheld's messages. A function of its
// own, so that the whole table can be tried without a window.

#include <functional>

#include "platform/os/types.h"

union SDL_Event;

// What the translation remembers between events.
struct DesktopInputState {
  bool doubleClicks = false;  // the window class asks for double clicks
  bool minimized = false;
  LONG cursorX = 0, cursorY = 0;  // the last mouse position in window pixels
  // Where the display's picture lies, window pixels, right and bottom exclusive; while empty the
  // whole window counts. A press beside it is no stylus press, and neither is the rest of that
  // press; a drag that leaves it stays on its edge.
  RECT picture{0, 0, 0, 0};
  bool pressBeside = false;
};

// What the window itself must do after an event, beside the messages posted.
enum class DesktopAction { None, Present, Relayout, ToggleFullScreen, OpenController };

using PostDesktopMessage = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

DesktopAction TranslateDesktopEvent(const SDL_Event& event, DesktopInputState& state,
                                    const PostDesktopMessage& post);
