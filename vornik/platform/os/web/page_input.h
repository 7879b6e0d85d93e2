#pragma once
// Inside the OS layer, web face: the page's input events as the main browser thread takes them,
// and how each becomes the handheld's messages (by the same rules as the desktop face's).

#include <string_view>

#include "platform/os/window/host_input.h"

struct PageEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    PressDown,
    PressMove,
    PressUp,
    FocusLost,
    Hidden,
    Shown,
    Close  // the page asks the game to end, as closing its window does on the desktop
  };
  Kind kind = Kind::KeyDown;
  DWORD key = 0;        // keys: the handheld's key code, 0 for a key the game does not use
  bool repeat = false;  // KeyDown: the key is held down
  int clicks = 1;       // PressDown: 2 for the second press of a double click
  LONG x = 0, y = 0;    // presses: display pixels, by the canvas's rectangle on the page
};

// The handheld's key for a browser KeyboardEvent.key; 0 for a key the game does not use.
DWORD PageVirtualKey(std::string_view key);

HostAction TranslatePageEvent(const PageEvent& event, HostInputState& state,
                              const PostHostMessage& post);
