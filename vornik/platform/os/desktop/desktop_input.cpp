// How desktop input becomes the handheld's messages: keys, gamepad buttons, the mouse as the
// stylus, and the window's own events.

#include "platform/os/desktop/desktop_input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/os/window/input_lparam.h"
#include "platform/os/window/keys.h"
#include "platform/os/window/window.h"

namespace {

// Several keys may share one handheld key. A result of 0 means the key has no counterpart, and the
// callers then post nothing. The match is on SDL's keycode, which follows the keyboard layout, so
// W, A, S and D count by letter and not by position.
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

// Keeps the convention of VirtualKey: 0 for a button without a counterpart. Start gives the same
// kMenuKey as Escape, and A the same VK_APP1 as Return, so the game cannot tell pad from keyboard.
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

}  // namespace

// Game messages go out through `post`; work that needs the window itself is returned as a
// HostAction, which DesktopWindow::Pump carries out. `state` must be the same object from call to
// call, because a restore or a button release is judged by what an earlier event left in it.
HostAction TranslateDesktopEvent(const SDL_Event& event, HostInputState& state,
                                 const PostHostMessage& post) {
  switch (event.type) {
    case SDL_QUIT:
      post(WM_SYSCOMMAND, SC_CLOSE, 0);
      return HostAction::None;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          post(WM_SYSCOMMAND, SC_CLOSE, 0);
          return HostAction::None;
        case SDL_WINDOWEVENT_MINIMIZED:
          state.minimized = true;
          post(WM_SIZE, SIZE_MINIMIZED, 0);
          return HostAction::None;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // SHOWN also comes when the window first appears. Only a window seen as minimized before
          // posts WM_ACTIVATE, while the picture is presented in either case.
          if (state.minimized) {
            state.minimized = false;
            post(WM_ACTIVATE, WA_ACTIVE, 0);
          }
          return HostAction::Present;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Another program has the keyboard: the game pauses under its menu, as if the
          // player had pressed the menu key; marked, for it was not the player's key.
          post(WM_KEYDOWN, kMenuKey, kKeyFirstPress | kKeyFromFocusLoss);
          // The release follows at once, so the menu key is not left held down while the focus is
          // elsewhere.
          post(WM_KEYUP, kMenuKey, kKeyRelease | kKeyFromFocusLoss);
          return HostAction::None;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Relayout makes the window compute state.picture anew, the rectangle by which later
          // clicks are placed.
          return HostAction::Relayout;
        case SDL_WINDOWEVENT_EXPOSED:
          return HostAction::Present;
        default:
          return HostAction::None;
      }
    case SDL_KEYDOWN:
      // F11 is taken before the key table and never reaches the game. Repeats are dropped, or
      // holding the key would flip the mode back and forth.
      if (event.key.keysym.sym == SDLK_F11) {
        return event.key.repeat ? HostAction::None : HostAction::ToggleFullScreen;
      }
      if (DWORD key = VirtualKey(event.key.keysym.sym)) {
        post(WM_KEYDOWN, key, event.key.repeat ? kKeyRepeat : kKeyFirstPress);
      }
      return HostAction::None;
    case SDL_KEYUP:
      if (DWORD key = VirtualKey(event.key.keysym.sym)) post(WM_KEYUP, key, kKeyRelease);
      return HostAction::None;
    case SDL_CONTROLLERDEVICEADDED:
      return HostAction::OpenController;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (DWORD key = ControllerKey(event.cbutton.button)) {
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        post(down ? WM_KEYDOWN : WM_KEYUP, key, down ? kKeyFirstPress : kKeyRelease);
      }
      return HostAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        state.cursorX = event.button.x;
        state.cursorY = event.button.y;
        // Only the second click of a quick series is a double click, and only if the window asked
        // for them; a third one is a plain WM_LBUTTONDOWN again.
        UINT message = event.type == SDL_MOUSEBUTTONUP                    ? WM_LBUTTONUP
                       : (state.doubleClicks && event.button.clicks == 2) ? WM_LBUTTONDBLCLK
                                                                          : WM_LBUTTONDOWN;
        if (message == WM_LBUTTONUP) {
          // A press that began beside the picture is swallowed whole: its drag, and here its
          // release, which also clears the mark. A press begun on the picture still posts its
          // release when let go outside, so the game sees the stylus lifted.
          if (std::exchange(state.pressBeside, false)) return HostAction::None;
        } else {
          state.pressBeside = !OnPicture(state.picture, event.button.x, event.button.y);
          if (state.pressBeside) return HostAction::None;
        }
        post(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
             PackPointOnPicture(state.picture, event.button.x, event.button.y));
      }
      return HostAction::None;
    case SDL_MOUSEMOTION:
      state.cursorX = event.motion.x;
      state.cursorY = event.motion.y;
      // A stylus has no hover: only a drag (the left button, or a touch, held) moves it.
      if ((event.motion.state & SDL_BUTTON_LMASK) && !state.pressBeside) {
        post(WM_MOUSEMOVE, MK_LBUTTON,
             PackPointOnPicture(state.picture, event.motion.x, event.motion.y));
      }
      return HostAction::None;
    default:
      return HostAction::None;
  }
}
