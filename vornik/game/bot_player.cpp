/*
 * Turns a snapshot of the game into one move. An open panel comes first and gets a tap; without
 * one, a running game with a snake gets steered, and otherwise the move stays Wait. NextBotMove
 * searches for a way at every call, while BotPlayer keeps the last choice with the state it was
 * made for and searches again when that state differs.
 */
#include "game/bot_player.h"

#include <algorithm>
#include <vector>

#include "rules/autopilot.h"
#include "screens/panel_kind.h"

namespace {

// 0 stands for a panel the bot has no answer to.
DWORD ButtonFor(const SnapshotPanel& panel, bool gameRunning, std::int32_t difficulty) {
  static constexpr DWORD kDifficultyButtons[4] = {kEasyButton, kNormalButton, kHardButton,
                                                  kCrazyButton};
  switch (static_cast<PanelKind>(panel.kind)) {
    case PanelKind::Message:
    case PanelKind::LevelComplete:
      return kOkButton;
    case PanelKind::MainMenu:
      return gameRunning ? kResumeButton : kNewGameButton;
    case PanelKind::DifficultyChoice:
      // A difficulty outside 0 to 3 falls back to index 1, the normal button.
      return kDifficultyButtons[difficulty >= 0 && difficulty < 4 ? difficulty : 1];
    default:
      return 0;
  }
}

std::int32_t Steering(const GameSnapshot& snapshot) {
  std::vector<GridPoint> snake;
  snake.reserve(snapshot.snake.size());
  for (const SnapshotCell& cell : snapshot.snake) snake.push_back({cell.x, cell.y});
  return ChooseDirection(
      {&snapshot.grid, snake, snapshot.direction, snapshot.pendingGrowth, snapshot.exitOpen});
}

BotMove Steer(const GameSnapshot& snapshot, std::int32_t direction) {
  BotMove move;
  // Compared with the requested direction, not the current one, so a request already made is not
  // repeated while it waits for the next step.
  if (direction != snapshot.requestedDirection) {
    move.kind = BotMove::Kind::Steer;
    move.direction = direction;
  }
  return move;
}

bool SameCells(const std::vector<SnapshotCell>& a, const std::vector<SnapshotCell>& b) {
  // Given both ends of each list, the comparison also fails when the lengths differ.
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const SnapshotCell& p, const SnapshotCell& q) { return p.x == q.x && p.y == q.y; });
}

BotMove PanelMove(const GameSnapshot& snapshot, std::int32_t difficulty) {
  BotMove move;
  // Needs at least one open panel; both callers check that first. Only the last one in the list is
  // looked at.
  const SnapshotPanel& top = snapshot.panels.back();
  const DWORD id = ButtonFor(top, snapshot.gameRunning, difficulty);
  for (const SnapshotButton& button : top.buttons) {
    if (button.id != id) continue;
    move.kind = BotMove::Kind::Tap;
    // Edges at 60 and 180 give 120. If no button has the wanted id, the move stays Wait.
    move.x = (button.rect.left + button.rect.right) / 2;
    move.y = (button.rect.top + button.rect.bottom) / 2;
    move.buttonId = id;
    move.panelKind = top.kind;
    break;
  }
  return move;
}

bool Steerable(const GameSnapshot& snapshot) {
  return snapshot.panels.empty() && snapshot.gameRunning && !snapshot.snake.empty();
}

}  // namespace

BotMove NextBotMove(const GameSnapshot& snapshot, std::int32_t difficulty) {
  if (!snapshot.panels.empty()) return PanelMove(snapshot, difficulty);
  if (!Steerable(snapshot)) return {};
  return Steer(snapshot, Steering(snapshot));
}

BotMove BotPlayer::Next(const GameSnapshot& snapshot, std::int32_t difficulty) {
  if (!snapshot.panels.empty()) return PanelMove(snapshot, difficulty);
  if (!Steerable(snapshot)) return {};
  // These are the inputs of the search. Changes elsewhere in the snapshot do not start a new one,
  // and the initial -1 forces the first.
  if (chosen_ < 0 || snapshot.direction != direction_ || snapshot.pendingGrowth != pendingGrowth_ ||
      snapshot.exitOpen != exitOpen_ || snapshot.grid != grid_ ||
      !SameCells(snapshot.snake, snake_)) {
    // The choice and the state it belongs to are replaced together; a field left behind would
    // cause a search on every call or keep a stale way.
    chosen_ = Steering(snapshot);
    snake_ = snapshot.snake;
    grid_ = snapshot.grid;
    direction_ = snapshot.direction;
    pendingGrowth_ = snapshot.pendingGrowth;
    exitOpen_ = snapshot.exitOpen;
  }
  // Even a kept choice is checked against the current request, so it is sent again if the request
  // has since changed.
  return Steer(snapshot, chosen_);
}
