// The key hooks: the top panel sees every key first; a key no panel takes steers the snake or
// opens the menu of a running game. With menu keys the title ends on any key, and the panels
// take keys themselves (screens/panel.h).

#include "game/game.h"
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

DWORD Game::KeyMeant(DWORD key, const GDKEYLIST& keyList) const {
  return menuKeys_ && key == kBackKey ? keyList.vkB : key;
}

bool Game::PlayersKey() const {
  // The press a focus loss makes up only pauses a running game: with menu keys the title and
  // the panels would take it for the player's menu key.
  return !(menuKeys_ && KeyFromFocusLoss());
}

HRESULT Game::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  const BothLocks locks(*this);
  key = KeyMeant(key, keyList);
  // Repeats reach this only with menu keys: a key down again before it came up is one. They
  // move a panel's choice and do nothing else.
  bool repeat = false;
  if (menuKeys_ && key < heldKeys_.size()) {
    repeat = heldKeys_.test(key);
    heldKeys_.set(key);
  }
  const bool moves = key == keyList.vkUp || key == keyList.vkDown || key == keyList.vkLeft ||
                     key == keyList.vkRight;
  if (repeat && !moves) return S_OK;
  if (PlayersKey()) {
    const PanelResponse response = panels_.Respond(PanelInput::Key(key, true));
    // A key that pressed a button acts as a stylus lifted on it does.
    if (response.button != 0) ActOnPanelButton(response.kind, response.button);
    if (response.taken) return S_OK;  // a panel ate the key
    if (menuKeys_ && TitleShowing() && !rules_.GameRunning()) {
      EndTitleSoon();  // any key, as a tap
      return S_OK;
    }
  }
  if (repeat || !rules_.GameRunning() || PanelShowing()) return S_OK;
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
  // The game itself acts on presses only.
  if (PlayersKey()) panels_.Respond(PanelInput::Key(key, false));
  return S_OK;
}
