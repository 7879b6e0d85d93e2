#pragma once
// Inside the OS layer: how the desktop knows the game's window, how large a new window is, and
// how a window comes back from full screen. Plain functions, so the rules can be tried without
// a desktop.

#include <optional>

// The desktop's name for the game's windows (X11 WM_CLASS, Wayland app id): the id of the menu
// entry, so that docks and window lists that match by class show the window as that entry.
inline constexpr char kDesktopAppId[] = "org.vornik.Vornik";

// Names the windows the desktop will open; before the desktop's video starts. A name the user
// set in SDL's environment variables stays.
void NameDesktopWindows();

// Room for the title bar and frame the desktop puts around a window, beyond its own size.
inline constexpr int kWindowFrameAllowance = 40;

// The whole-number scale of a new window: the largest at which the display, with room for the
// window's frame, fits the desktop's usable area (the screen less its panels); at least 1.
int InitialWindowScale(int usableWidth, int usableHeight);

struct WindowPlacement {
  bool maximized = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// F11: full screen on and off. Leaving full screen puts the window back as it was before,
// maximised or at its former size and place, which the desktop does not always do by itself.
class FullScreenSwitch {
 public:
  struct Step {
    bool fullScreen = false;                 // the state to switch to
    std::optional<WindowPlacement> restore;  // after leaving full screen: the window as it was
  };
  // `now`: the window as it is, taken only when it is not in full screen.
  Step Toggle(bool fullScreenNow, const WindowPlacement& now);

 private:
  std::optional<WindowPlacement> before_;
};
