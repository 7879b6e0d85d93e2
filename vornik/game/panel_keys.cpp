// Menu keys: the title, the menus and the boxes for a player without a pointer. The direction
// keys move the chosen button, A presses it as a tap does, and the menu key backs out where a
// panel has a way back. Without menu keys none of this runs.

#include "game/game.h"

namespace {

enum class PanelKey { None, Previous, Next, Press, Back };

PanelKey MeaningOf(DWORD key, const GDKEYLIST& keys) {
  if (key == keys.vkUp || key == keys.vkLeft) return PanelKey::Previous;
  if (key == keys.vkDown || key == keys.vkRight) return PanelKey::Next;
  if (key == keys.vkA) return PanelKey::Press;
  if (key == keys.vkB) return PanelKey::Back;
  return PanelKey::None;
}

// The button the way back presses: OK on a box, Resume on the menu during a game. The
// difficulty choice has no way back, nor has the menu without a game (no Resume there).
DWORD BackButtonOf(PanelKind kind) {
  switch (kind) {
    case PanelKind::Message:
    case PanelKind::LevelComplete:
      return kOkButton;
    case PanelKind::MainMenu:
      return kResumeButton;
    case PanelKind::DifficultyChoice:
      break;
  }
  return 0;
}

}  // namespace

bool Game::AnswerKeyOnPanels(DWORD key, const GDKEYLIST& keyList, bool repeat) {
  if (!menuKeys_) return false;
  Panel* top = PanelShowing() ? TopmostPanel() : nullptr;
  if (top == nullptr) {
    // Any key ends the title picture, as a tap does.
    if (!TitleShowing() || rules_.GameRunning()) return false;
    EndTitleSoon();
    return true;
  }
  const PanelKind kind = top->Kind();
  switch (MeaningOf(key, keyList)) {
    case PanelKey::Previous:
      top->MoveChoice(-1);
      break;
    case PanelKey::Next:
      top->MoveChoice(1);
      break;
    case PanelKey::Press:
      if (!repeat) ActOnPanelButton(kind, top->ChosenButtonId());
      break;
    case PanelKey::Back:
      if (const DWORD back = BackButtonOf(kind); !repeat && back != 0 && top->HasButton(back))
        ActOnPanelButton(kind, back);
      break;
    case PanelKey::None:
      break;
  }
  return true;
}
