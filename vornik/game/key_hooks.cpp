// The key hooks: the top panel sees every key first; a key no panel takes steers the snake or
// opens the menu of a running game.

#include "game/game.h"

HRESULT Game::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  const BothLocks locks(*this);
  if (panels_.Respond(PanelInput::Key(key, true)).taken) return S_OK;  // a panel ate the key
  if (!rules_.GameRunning() || PanelShowing()) return S_OK;
  // Every comparison is made, so a key listed twice does both things.
  if (key == keyList.vkB) ShowMainMenu();
  if (key == keyList.vkDown) rules_.SetRequestedDirection(kDown);
  if (key == keyList.vkUp) rules_.SetRequestedDirection(kUp);
  if (key == keyList.vkRight) rules_.SetRequestedDirection(kRight);
  if (key == keyList.vkLeft) rules_.SetRequestedDirection(kLeft);
  return S_OK;
}

HRESULT Game::OnKeyUp(DWORD key, GDKEYLIST&) {
  const BothLocks locks(*this);
  panels_.Respond(PanelInput::Key(key, false));  // the game itself acts on presses only
  return S_OK;
}
