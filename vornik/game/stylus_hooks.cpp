// The stylus hooks: every event goes to the top panel while one is open; otherwise a tap ends
// the title, steers, opens the menu or switches the sound. A panel button acts when lifted.

#include <mutex>
#include <optional>

#include "game/game.h"
#include "game/steering.h"

// Each hook holds both locks throughout: a box closed and the action it leads to are one step
// for the frame thread, and a tap decided on before a crash never lands on the restarted level.
HRESULT Game::OnStylusDown(LONG x, LONG y) {
  const BothLocks locks(*this);
  if (panels_.Respond(PanelInput::Stylus(PanelInput::Kind::StylusDown, x, y)).taken) return S_OK;
  if (TitleShowing()) EndTitleSoon();
  if (!rules_.GameRunning()) return S_OK;
  SteerByStylus(x, y);
  if (y >= kHudTop) {
    if (InsideArea(kMenuButtonArea, x, y)) ShowMainMenu();
    if (InsideArea(kSoundSwitchArea, x, y)) SetSoundOff(!SoundOff());
  }
  return S_OK;
}

HRESULT Game::OnStylusMove(LONG x, LONG y) {
  const BothLocks locks(*this);
  panels_.Respond(PanelInput::Stylus(PanelInput::Kind::StylusMove, x, y));
  return S_OK;
}

HRESULT Game::OnStylusUp(LONG x, LONG y) {
  const BothLocks locks(*this);
  const PanelResponse response =
      panels_.Respond(PanelInput::Stylus(PanelInput::Kind::StylusUp, x, y));
  if (response.button != 0) ActOnPanelButton(response.kind, response.button);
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
