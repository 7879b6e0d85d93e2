// Keys and taps that steer the snake.

#include <mutex>

#include "game/game.h"
#include "game/steering.h"
#include "platform/os/window/keys.h"

namespace {
// Set by the window procedure while it hands such a key on, on the window's thread alone.
thread_local bool keyFromFocusLoss = false;
}  // namespace

void Game::UseMenuKeys(bool on) {
  menuKeys_ = on;
  PassKeyRepeats(on);
}

bool Game::KeyFromFocusLoss() {
  return keyFromFocusLoss;
}

LRESULT Game::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_KEYDOWN && message != WM_KEYUP)
    return GameShell::WindowProc(window, message, wParam, lParam);
  keyFromFocusLoss = (lParam & kKeyFromFocusLoss) != 0;
  const LRESULT result = GameShell::WindowProc(window, message, wParam, lParam);
  keyFromFocusLoss = false;
  return result;
}

HRESULT Game::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  const BothLocks locks(*this);
  key = KeyMeant(key, keyList);
  // Repeats reach this only with menu keys; a key down again before it came up is one.
  bool repeat = false;
  if (menuKeys_ && key < heldKeys_.size()) {
    repeat = heldKeys_.test(key);
    heldKeys_.set(key);
  }
  if (!KeyFromFocusLoss() && AnswerKeyOnPanels(key, keyList, repeat)) return S_OK;
  // The game itself never sees a repeat: a held key steers once.
  if (repeat) return S_OK;
  if (!rules_.GameRunning() || PanelShowing()) return S_OK;
  // Every comparison is made, so a key listed twice does both things.
  if (key == keyList.vkB) ShowMainMenu();
  if (key == keyList.vkDown) rules_.SetRequestedDirection(kDown);
  if (key == keyList.vkUp) rules_.SetRequestedDirection(kUp);
  if (key == keyList.vkRight) rules_.SetRequestedDirection(kRight);
  if (key == keyList.vkLeft) rules_.SetRequestedDirection(kLeft);
  return S_OK;
}

HRESULT Game::OnKeyUp(DWORD key, GDKEYLIST& keyList) {
  const BothLocks locks(*this);
  key = KeyMeant(key, keyList);
  if (key < heldKeys_.size()) heldKeys_.reset(key);
  return S_OK;
}

DWORD Game::KeyMeant(DWORD key, const GDKEYLIST& keyList) const {
  return menuKeys_ && key == kBackKey ? keyList.vkB : key;
}

void Game::SteerByStylus(LONG x, LONG y) {
  SnakeCell head;
  {
    std::lock_guard lock(rules_.Mutex());
    if (rules_.Snake().Empty()) return;
    head = rules_.Snake().Head();
  }
  const std::optional<Direction> facing = FacingOfHead(head.sprite);
  if (!facing) return;
  if (const auto wanted = SteeringForTap(x, y, kPadArea, head.x, head.y, *facing)) {
    rules_.SetRequestedDirection(*wanted);
  }
}
