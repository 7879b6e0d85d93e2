// How the page's input becomes the handheld's messages: keys, the mouse and touches as the stylus,
// and the page being hidden or losing the keyboard. The same rules as the desktop window's.

#include "platform/os/web/page_input.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/os/window/input_lparam.h"
#include "platform/os/window/keys.h"
#include "platform/os/window/window.h"

// A lone letter is settled in the switch: 'W' and 'w' give VK_UP, 'x' gives 0. Names such as
// "Enter" are longer than one character and go on to the comparisons.
DWORD PageVirtualKey(std::string_view key) {
  // Letters by the character they type, as the desktop takes them, in either case.
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    switch (std::tolower(static_cast<unsigned char>(key[0]))) {
      case 'w':
        return VK_UP;
      case 's':
        return VK_DOWN;
      case 'a':
        return VK_LEFT;
      case 'd':
        return VK_RIGHT;
      case 'c':
        return VK_APP3;
      default:
        return 0;
    }
  }
  if (key == "ArrowUp") return VK_UP;
  if (key == "ArrowDown") return VK_DOWN;
  if (key == "ArrowLeft") return VK_LEFT;
  if (key == "ArrowRight") return VK_RIGHT;
  if (key == "Escape") return kMenuKey;
  if (key == "Enter" || key == " ") return VK_APP1;
  if (key == "Home") return VK_APP4;
  return 0;
}

HostAction TranslatePageEvent(const PageEvent& event, HostInputState& state,
                              const PostHostMessage& post) {
  using Kind = PageEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
      if (event.key) post(WM_KEYDOWN, event.key, event.repeat ? kKeyRepeat : kKeyFirstPress);
      return HostAction::None;
    case Kind::KeyUp:
      if (event.key) post(WM_KEYUP, event.key, kKeyRelease);
      return HostAction::None;
    case Kind::Close:
      post(WM_SYSCOMMAND, SC_CLOSE, 0);
      return HostAction::None;
    case Kind::FocusLost:
      // The page lost the keyboard: the game pauses under its menu, as on the desktop.
      post(WM_KEYDOWN, kMenuKey, kKeyFirstPress | kKeyFromFocusLoss);
      post(WM_KEYUP, kMenuKey, kKeyRelease | kKeyFromFocusLoss);
      return HostAction::None;
    case Kind::Hidden:
      if (!state.minimized) {
        state.minimized = true;
        // Hidden with the keyboard kept (another tab in front, a phone's home screen): the game
        // pauses under its menu as after a focus loss, then stops as a minimised window does.
        post(WM_KEYDOWN, kMenuKey, kKeyFirstPress | kKeyFromFocusLoss);
        post(WM_KEYUP, kMenuKey, kKeyRelease | kKeyFromFocusLoss);
        post(WM_SIZE, SIZE_MINIMIZED, 0);
      }
      return HostAction::None;
    case Kind::Shown:
      if (state.minimized) {
        state.minimized = false;
        post(WM_ACTIVATE, WA_ACTIVE, 0);
      }
      return HostAction::Present;
    case Kind::PressDown: {
      state.cursorX = event.x;
      state.cursorY = event.y;
      state.pressBeside = !OnPicture(state.picture, event.x, event.y);
      if (state.pressBeside) return HostAction::None;
      const UINT message =
          state.doubleClicks && event.clicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
      post(message, MK_LBUTTON, PackPointOnPicture(state.picture, event.x, event.y));
      return HostAction::None;
    }
    case Kind::PressMove:
      state.cursorX = event.x;
      state.cursorY = event.y;
      if (!state.pressBeside) {
        post(WM_MOUSEMOVE, MK_LBUTTON, PackPointOnPicture(state.picture, event.x, event.y));
      }
      return HostAction::None;
    case Kind::PressUp:
      state.cursorX = event.x;
      state.cursorY = event.y;
      if (std::exchange(state.pressBeside, false)) return HostAction::None;
      post(WM_LBUTTONUP, 0, PackPointOnPicture(state.picture, event.x, event.y));
      return HostAction::None;
  }
  return HostAction::None;
}
