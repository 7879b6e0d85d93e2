// What each panel's buttons do once lifted on: close the box, start, save, load or quit.

#include <iterator>

#include "game/game.h"
#include "rules/difficulty.h"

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
