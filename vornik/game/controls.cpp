// Keys and taps that steer the snake.

#include <mutex>

#include "game/game.h"
#include "game/steering.h"

HRESULT Game::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  const BothLocks locks(*this);
  if (!rules_.GameRunning() || PanelShowing()) return S_OK;
  // Every comparison is made, so a key listed twice does both things.
  if (key == keyList.vkB) ShowMainMenu();
  if (key == keyList.vkDown) rules_.SetRequestedDirection(kDown);
  if (key == keyList.vkUp) rules_.SetRequestedDirection(kUp);
  if (key == keyList.vkRight) rules_.SetRequestedDirection(kRight);
  if (key == keyList.vkLeft) rules_.SetRequestedDirection(kLeft);
  return S_OK;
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
