#pragma once
// The course of a game: difficulties, levels, apples and the apple timer, the exit, lives, score,
// the high score and the saved game.
//
// Steps run on the frame thread while panel actions (new game, next level, loading) run on the
// window thread. Every operation that changes the grid, the snake or several counters at once
// holds the rules lock, so no step ever sees a half-started level. The counters are atomic words
// so that the HUD and the controls may read them without the lock. The lock is never held while
// a panel is opened by the rules themselves: operations that lead to a panel return what to show
// instead. The lock is re-entrant, so the game may hold it across a panel change and the rule
// that follows, and no step can fall between the two.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "rules/difficulty.h"
#include "rules/game_store.h"
#include "rules/grid.h"
#include "rules/level_set.h"
#include "rules/playfield_picture.h"
#include "rules/snake.h"

// What the HUD counts before the first game (and after a game ended without a trace).
constexpr std::int32_t kApplesBeforeFirstGame = 10;

// What the game must tell the player after a step.
enum class RulesMessage { None, LevelComplete, RanIntoItself, RanIntoWall, GameOver };
std::u16string_view MessageText(RulesMessage message);

// Effects outside the rules' own state, called under the rules lock on the stepping thread.
class RulesEffects {
 public:
  virtual ~RulesEffects() = default;
  virtual void PlayGameSound(DWORD waveId) = 0;
  virtual void WriteThemeReward(std::int32_t finishedLevel) = 0;
};

class GameRules {
 public:
  GameRules(GameStore& store, RulesEffects& effects);

  LevelSet& Levels() { return levels_; }
  const LevelSet& Levels() const { return levels_; }
  PlayfieldPicture& Picture() { return picture_; }

  // The high score as the store holds it now.
  void LoadHighScore();

  // Level 1 into the grid, the map layer and the playfield picture, without starting a game.
  void ShowFirstLevel();

  void StartNewGame(std::int32_t difficulty, DWORD now);
  // No game any more, and nothing of it kept: the counters as before the first game and level
  // 1's walls on the playfield, drawn by the next DrawPlayfieldIfStale. Nothing is stored.
  void EndGame();
  // Draws the playfield picture when EndGame has left it to draw. The frame thread calls it, as
  // it alone draws the picture it shows.
  void DrawPlayfieldIfStale();
  void StartLevel(std::int32_t level, DWORD now);
  void AdvanceLevel(DWORD now);
  // Steps once when a game runs and the step interval has passed; the caller has checked that
  // no panel is open.
  RulesMessage StepIfDue(DWORD now);
  // One step now, whatever the interval (nothing before the first level has started).
  RulesMessage StepGame(DWORD now);
  void TickAppleTimer(DWORD now);
  // While a panel is open the apple timer does not run.
  void FreezeAppleClock(DWORD now) { appleClock_ = now; }

  void SaveGame();
  // False when no usable game is saved (nothing stored, or a level, or a difficulty, that this
  // level set does not have); the game is then left as it was.
  bool LoadSavedGame(DWORD now);

  void SetRequestedDirection(Direction d) { requestedDirection_ = d; }

  // The lock that guards the grid, the snake and the picture; held by readers of those.
  std::recursive_mutex& Mutex() const { return mutex_; }
  const Grid& GridCells() const { return grid_; }  // under Mutex()
  const CSnake& Snake() const { return snake_; }   // under Mutex()

  bool GameRunning() const { return gameRunning_; }
  std::int32_t Difficulty() const { return difficulty_; }
  std::int32_t Level() const { return level_; }
  std::int32_t ApplesLeft() const { return applesLeft_; }
  std::int32_t ExtraApples() const { return extraApples_; }
  std::int32_t AppleTimeLeft() const { return appleTimeLeft_; }
  std::int32_t AppleTime() const;  // full apple time of the difficulty
  bool ExitOpen() const { return exitOpen_; }
  std::int32_t StepInterval() const { return stepInterval_; }
  Direction RequestedDirection() const {
    return static_cast<Direction>(requestedDirection_.load());
  }
  std::int32_t Lives() const { return lives_; }
  std::int32_t Score() const { return score_; }
  std::int32_t HighScore() const { return highScore_; }
  std::int32_t LifeThreshold() const { return lifeThreshold_; }

 private:
  friend struct GameRulesArrangement;  // sets up positions that play would take long to reach

  void StartLevelLocked(std::int32_t level, DWORD now);
  RulesMessage StepLocked(DWORD now);
  void AwardPoints(std::int32_t points);
  void OpenExit();

  GameStore& store_;
  RulesEffects& effects_;
  mutable std::recursive_mutex mutex_;
  LevelSet levels_;
  PlayfieldPicture picture_;
  Grid grid_{};
  CSnake snake_;

  std::atomic<bool> gameRunning_{false};
  std::atomic<std::int32_t> difficulty_{1};
  std::atomic<std::int32_t> level_{1};
  std::atomic<std::int32_t> applesLeft_{kApplesBeforeFirstGame};
  std::atomic<std::int32_t> extraApples_{0};
  std::atomic<std::int32_t> appleTimeLeft_{0};
  std::atomic<DWORD> appleClock_{0};
  std::atomic<bool> exitOpen_{false};
  std::atomic<std::int32_t> stepInterval_{0};
  std::atomic<DWORD> lastStepTime_{0};
  std::atomic<std::int32_t> requestedDirection_{kUp};
  std::atomic<std::int32_t> lives_{kLivesAtStart};
  std::atomic<std::int32_t> score_{0};
  std::atomic<std::int32_t> highScore_{0};
  std::atomic<std::int32_t> lifeThreshold_{0};
  std::atomic<bool> playfieldStale_{false};
};
