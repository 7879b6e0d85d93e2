// How desktop input becomes the handheld's messages: keys, gamepad buttons, the mouse as the
// stylus, and the window's own events.

#include <SDL.h>

#include <algorithm>

#include "platform/os/desktop_window.h"
#include "platform/os/keys.h"

namespace {

// Returns 0 for a key the game has no use for, and the callers then post nothing. It goes by
// keycode, so W, A, S and D follow the letters of the keyboard layout and not their place on the
// board.
DWORD VirtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
    case SDLK_w:
      return VK_UP;
    case SDLK_DOWN:
    case SDLK_s:
      return VK_DOWN;
    case SDLK_LEFT:
    case SDLK_a:
      return VK_LEFT;
    case SDLK_RIGHT:
    case SDLK_d:
      return VK_RIGHT;
    case SDLK_ESCAPE:
      return kMenuKey;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return VK_APP1;
    case SDLK_c:
      return VK_APP3;
    case SDLK_HOME:
      return VK_APP4;
    default:
      return 0;
  }
}

// The gamepad's counterpart of VirtualKey, with the same 0 for buttons that are to be ignored.
DWORD ControllerKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_START:
      return kMenuKey;
    case SDL_CONTROLLER_BUTTON_A:
      return VK_APP1;
    case SDL_CONTROLLER_BUTTON_X:
      return VK_APP3;
    default:
      return 0;
  }
}

// lParam of a key message: repeat count 1; bit 30 the previous state, bit 31 released.
constexpr LPARAM kKeyFirstPress = 1;
constexpr LPARAM kKeyRepeat = 1 | (1 << 30);
// Built from unsigned values because bit 31 does not fit a signed int.
constexpr LPARAM kKeyRelease = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));

// x goes into the low 16 bits and y above them: (10, 20) becomes 0x0014000A. Negative positions
// turn into 0, since their sign bits would otherwise spill over into y's half.
LPARAM PackPoint(int x, int y) {
  auto clamp = [](int v) { return static_cast<LPARAM>(std::clamp(v, 0, 0xFFFF)); };
  return clamp(x) | (clamp(y) << 16);
}

}  // namespace

// Turns one SDL event into the messages it stands for, none, one or two, and hands each to `post`.
// On the way it keeps the window's own state current: the minimized flag and the last cursor
// position.
void DesktopWindow::Translate(const SDL_Event& event, const Post& post) {
  switch (event.type) {
    case SDL_QUIT:
      post(WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          post(WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          post(WM_SIZE, SIZE_MINIMIZED, 0);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // Both events can also come without a minimize before them; the flag makes sure that the
          // game is told it is active again only after it was told of SIZE_MINIMIZED.
          if (minimized_) {
            minimized_ = false;
            post(WM_ACTIVATE, WA_ACTIVE, 0);
          }
          Present();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Another program has the keyboard: the game pauses under its menu, as if the
          // player had pressed the menu key.
          post(WM_KEYDOWN, kMenuKey, kKeyFirstPress);
          // The release follows at once, so the menu key does not stay held down.
          post(WM_KEYUP, kMenuKey, kKeyRelease);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateLayout();
          Present();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Present();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        // Repeats are skipped, or holding F11 would keep switching back and forth. The key is
        // never posted, and its release maps to 0.
        if (!event.key.repeat) ToggleFullScreen();
      } else if (DWORD key = VirtualKey(event.key.keysym.sym)) {
        post(WM_KEYDOWN, key, event.key.repeat ? kKeyRepeat : kKeyFirstPress);
      }
      break;
    case SDL_KEYUP:
      if (DWORD key = VirtualKey(event.key.keysym.sym)) post(WM_KEYUP, key, kKeyRelease);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL sends button events only for controllers that have been opened. In this event `which`
      // is a device index, the form the call takes.
      SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (DWORD key = ControllerKey(event.cbutton.button)) {
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        post(down ? WM_KEYDOWN : WM_KEYUP, key, down ? kKeyFirstPress : kKeyRelease);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        cursorX_ = event.button.x;
        cursorY_ = event.button.y;
        // A double click is reported only when doubleClicks_ is set, and only for the second
        // click; a third in a row is a plain press again.
        UINT message = event.type == SDL_MOUSEBUTTONUP               ? WM_LBUTTONUP
                       : (doubleClicks_ && event.button.clicks == 2) ? WM_LBUTTONDBLCLK
                                                                     : WM_LBUTTONDOWN;
        // The button flag describes the state after the event, so a release carries 0.
        post(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
             PackPoint(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      // The position is stored for each move, with or without the button; MK_LBUTTON tells a drag
      // from a hover.
      cursorX_ = event.motion.x;
      cursorY_ = event.motion.y;
      post(WM_MOUSEMOVE, (event.motion.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0,
           PackPoint(event.motion.x, event.motion.y));
      break;
    default:
      break;
  }
}
