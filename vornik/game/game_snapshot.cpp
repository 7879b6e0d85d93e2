// The outside view of the game, copied under its locks.

#include <mutex>

#include "game/game.h"
#include "shell/settings_table.h"

namespace {

// Turns a size into exclusive edges: left 95 and width 50 give right 145.
SnapshotRect Rect(LONG left, LONG top, LONG width, LONG height) {
  return SnapshotRect{left, top, left + width, top + height};
}

}  // namespace

// The two locks are taken one after the other, never nested, because holding the rules lock while
// asking for the panel lock would reverse the game's lock order. Rules and panels are therefore
// each consistent in themselves, but a step may fall between the two halves.
GameSnapshot Game::Snapshot() const {
  GameSnapshot shot;
  shot.titleShowing = titleShowing_;
  shot.soundOff = soundOff_ != 0;
  shot.savedLevel = settingsTable.GetSavedLevel();
  {
    std::lock_guard lock(rules_.Mutex());
    shot.gameRunning = rules_.GameRunning();
    shot.difficulty = rules_.Difficulty();
    shot.level = rules_.Level();
    shot.levels = rules_.Levels().Count();
    shot.lives = rules_.Lives();
    shot.applesLeft = rules_.ApplesLeft();
    shot.extraApples = rules_.ExtraApples();
    shot.appleTimeLeft = rules_.AppleTimeLeft();
    shot.exitOpen = rules_.ExitOpen();
    shot.stepInterval = rules_.StepInterval();
    shot.score = rules_.Score();
    shot.highScore = rules_.HighScore();
    shot.lifeThreshold = rules_.LifeThreshold();
    shot.direction = rules_.Snake().CurrentDirection();
    shot.requestedDirection = rules_.RequestedDirection();
    for (const SnakeCell& cell : rules_.Snake().Cells()) {
      shot.snake.push_back(SnapshotCell{cell.x, cell.y, cell.sprite});
    }
    shot.pendingGrowth = rules_.Snake().PendingGrowth();
    shot.grid = rules_.GridCells();
  }
  // Held for the whole loop, since the references to panels and buttons are good only while no
  // panel is closed.
  panels_.Lock();
  for (std::size_t i = 0; i < panels_.Size(); ++i) {
    Panel& panel = *panels_.At(i);
    SnapshotPanel view;
    view.kind = static_cast<DWORD>(panel.Kind());
    view.text = panel.Text();
    view.rect = Rect(panel.X(), panel.Y(), panel.Width(), panel.Height());
    for (std::size_t b = 0; b < panel.ButtonCount(); ++b) {
      ImageButton& button = *panel.ButtonAt(b);
      // Button positions count from the panel's corner: a panel at x 20 with a button at x 10, 40
      // wide, gives left 30 and right 70.
      view.buttons.push_back(SnapshotButton{
          button.Id(),
          Rect(panel.X() + button.x, panel.Y() + button.y, static_cast<LONG>(button.Width()),
               static_cast<LONG>(button.Height())),
          button.Pressed()});
    }
    shot.panels.push_back(std::move(view));
  }
  panels_.Unlock();
  return shot;
}
