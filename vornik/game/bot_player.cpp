#include "game/bot_player.h"

#include <vector>

#include "rules/autopilot.h"

namespace {

DWORD ButtonFor(const SnapshotPanel& panel, bool gameRunning, std::int32_t difficulty) {
  static constexpr DWORD kDifficultyButtons[4] = {169, 171, 173, 167};
  switch (panel.kind) {
    case kBotMessagePanel:
    case kBotLevelCompletePanel:
      return kBotOkButton;
    case kBotMainMenuPanel:
      return gameRunning ? kBotResumeButton : kBotNewGameButton;
    case kBotDifficultyPanel:
      return kDifficultyButtons[difficulty >= 0 && difficulty < 4 ? difficulty : 1];
    default:
      return 0;
  }
}

}  // namespace

BotMove NextBotMove(const GameSnapshot& snapshot, std::int32_t difficulty) {
  BotMove move;
  if (!snapshot.panels.empty()) {
    const SnapshotPanel& top = snapshot.panels.back();
    const DWORD id = ButtonFor(top, snapshot.gameRunning, difficulty);
    for (const SnapshotButton& button : top.buttons) {
      if (button.id != id) continue;
      move.kind = BotMove::Kind::Tap;
      move.x = (button.rect.left + button.rect.right) / 2;
      move.y = (button.rect.top + button.rect.bottom) / 2;
      move.buttonId = id;
      move.panelKind = top.kind;
      break;
    }
    return move;
  }
  if (!snapshot.gameRunning || snapshot.snake.empty()) return move;

  std::vector<GridPoint> snake;
  snake.reserve(snapshot.snake.size());
  for (const SnapshotCell& cell : snapshot.snake) snake.push_back({cell.x, cell.y});
  const std::int32_t direction = ChooseDirection(
      {&snapshot.grid, snake, snapshot.direction, snapshot.pendingGrowth, snapshot.exitOpen});
  if (direction != snapshot.requestedDirection) {
    move.kind = BotMove::Kind::Steer;
    move.direction = direction;
  }
  return move;
}
