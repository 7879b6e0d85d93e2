// The stylus hooks: every event goes to the top panel while one is open; otherwise a tap ends
// the title, steers, opens the menu or switches the sound. A panel button acts when lifted.

#include <iterator>

#include "game/game.h"
#include "game/steering.h"
#include "rules/difficulty.h"

// Each hook holds both locks throughout: a box closed and the action it leads to are one step
// for the frame thread, and a tap decided on before a crash never lands on the restarted level.
HRESULT Game::OnStylusDown(LONG x, LONG y) {
  const BothLocks locks(*this);
  if (PanelShowing()) {
    if (Panel* top = TopmostPanel()) top->StylusDown(x, y);
    return S_OK;
  }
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
  if (!PanelShowing()) return S_OK;
  if (Panel* top = TopmostPanel()) top->StylusMove(x, y);
  return S_OK;
}

HRESULT Game::OnStylusUp(LONG x, LONG y) {
  const BothLocks locks(*this);
  if (!PanelShowing()) return S_OK;
  Panel* top = TopmostPanel();
  if (top == nullptr) return S_OK;
  const DWORD id = top->StylusUp(x, y);
  if (id != 0) ActOnPanelButton(top->Kind(), id);
  return S_OK;
}

void Game::ActOnPanelButton(PanelKind kind, DWORD id) {
  switch (kind) {
    case PanelKind::Message:
      if (id != kOkButton) return;
      CloseTopPanel();
      if (!rules_.GameRunning() && !PanelShowing()) ShowMainMenu();
      return;
    case PanelKind::LevelComplete:
      if (id != kOkButton) return;
      CloseTopPanel();
      AdvanceLevel();
      return;
    case PanelKind::MainMenu:
      switch (id) {
        case kNewGameButton:
          CloseTopPanel();
          ShowDifficultyChoice();
          return;
        case kQuitGameButton:
          // The menu stays open until the shell ends the program.
          RequestQuit();
          return;
        case kResumeButton:
          CloseTopPanel();
          return;
        case kSaveGameButton:
          SaveGame();
          CloseTopPanel();
          return;
        case kLoadGameButton:
          CloseTopPanel();
          LoadSavedGame();
          return;
        default:
          return;
      }
    case PanelKind::DifficultyChoice: {
      // In the order of the difficulties, Easy first.
      constexpr DWORD buttons[] = {kEasyButton, kNormalButton, kHardButton, kCrazyButton};
      static_assert(std::size(buttons) == kDifficultyCount);
      for (std::int32_t difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
        if (id == buttons[difficulty]) {
          CloseTopPanel();
          StartNewGame(difficulty);
          return;
        }
      }
      return;
    }
  }
}
