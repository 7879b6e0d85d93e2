/*
 * Runs the snake game's state: levels, steps, apples, lives, score and saved games. A new game,
 * the next level, a lost life and a loaded save all go through StartLevelLocked, which rebuilds
 * the grid and snake; StepLocked then moves the snake and settles what its head met, returning a
 * message for the caller. TickAppleTimer adds extra apples between steps. The methods that change
 * a game take mutex_, and StartLevelLocked, StepLocked, AwardPoints and OpenExit count on their
 * caller holding it.
 */
#include "rules/game_rules.h"

#include <algorithm>
#include <cstdint>

#include "rules/apple_placement.h"

namespace {

// Tick differences are taken as signed, so a clock that wraps still paces the game.
std::int32_t Elapsed(DWORD now, DWORD since) {
  // From 0xFFFFFFF0 to 0x10 gives 32 ms. A `now` before `since` comes out negative, so a step is
  // not yet due.
  return static_cast<std::int32_t>(now - since);
}

// Spare lives: a game saved on its last life holds 0.
constexpr std::int32_t kMinSavedLives = 0;
constexpr std::int32_t kMaxSavedLives = 99;

// Gives the first multiple of kPointsPerExtraLife strictly above the score: 299 gives 300, and 300
// gives 600. Division rounds toward zero, so negative scores are rounded down separately: -1 gives
// 0. The 64-bit sum is capped because the multiple above the largest score does not fit 32 bits.
std::int32_t NextLifeThresholdAbove(std::int32_t score) {
  std::int64_t steps =
      score >= 0
          ? score / kPointsPerExtraLife
          : -((-static_cast<std::int64_t>(score) + kPointsPerExtraLife - 1) / kPointsPerExtraLife);
  return static_cast<std::int32_t>(
      std::min<std::int64_t>((steps + 1) * kPointsPerExtraLife, INT32_MAX));
}

}  // namespace

std::u16string_view MessageText(RulesMessage message) {
  switch (message) {
    case RulesMessage::LevelComplete:
      return u"Level complete! BRAVOOOOO!";
    case RulesMessage::RanIntoItself:
      return u"Ooooopss...";
    case RulesMessage::RanIntoWall:
      return u"Aaauchh...";
    case RulesMessage::GameOver:
      return u"Game Over!";
    case RulesMessage::None:
      break;
  }
  return u"";
}

GameRules::GameRules(GameStore& store, RulesEffects& effects) : store_(store), effects_(effects) {
  LoadHighScore();
}

void GameRules::LoadHighScore() {
  highScore_ = store_.HighScore();
}

std::int32_t GameRules::AppleTime() const {
  std::int32_t d = difficulty_;
  return ValidDifficulty(d) ? kDifficulties[d].appleTime : kDifficulties[1].appleTime;
}

void GameRules::ShowFirstLevel() {
  std::lock_guard lock(mutex_);
  level_ = 1;
  picture_.LoadLevelMap(grid_, levels_.Map(1));
  // Until the first step the playfield shows the walls of level 1 rather than nothing.
  picture_.DrawPlayfield(grid_, snake_);
}

// An unknown difficulty leaves the current game untouched. The difficulty is set before the level
// starts, since StartLevelLocked picks its timings and apple count from it.
void GameRules::StartNewGame(std::int32_t difficulty, DWORD now) {
  if (!ValidDifficulty(difficulty)) return;
  std::lock_guard lock(mutex_);
  difficulty_ = difficulty;
  lives_ = kLivesAtStart;
  score_ = 0;
  StartLevelLocked(1, now);
  lifeThreshold_ = kPointsPerExtraLife;
}

void GameRules::EndGame() {
  std::lock_guard lock(mutex_);
  gameRunning_ = false;
  difficulty_ = 1;
  lives_ = kLivesAtStart;
  score_ = 0;
  lifeThreshold_ = 0;
  applesLeft_ = kApplesBeforeFirstGame;
  extraApples_ = 0;
  appleTimeLeft_ = 0;
  exitOpen_ = false;
  stepInterval_ = 0;
  requestedDirection_ = kUp;
  snake_ = CSnake();
  level_ = 1;
  picture_.LoadLevelMap(grid_, levels_.Map(1));
  // Only the grid is reset here; the picture follows at the next DrawPlayfieldIfStale.
  playfieldStale_ = true;
}

void GameRules::DrawPlayfieldIfStale() {
  if (!playfieldStale_) return;
  std::lock_guard lock(mutex_);
  // The test above spares the lock when nothing changed. Exchanging the flag under the lock lets
  // just one of several waiting callers draw.
  if (playfieldStale_.exchange(false)) picture_.DrawPlayfield(grid_, snake_);
}

void GameRules::StartLevel(std::int32_t level, DWORD now) {
  std::lock_guard lock(mutex_);
  StartLevelLocked(level, now);
}

// The caller holds mutex_ and has made sure difficulty_ is valid, as it indexes the table
// unchecked. A level that does not exist changes nothing. Score and lives are kept.
void GameRules::StartLevelLocked(std::int32_t level, DWORD now) {
  if (!levels_.HasLevel(level)) return;
  const DifficultyRules& rules = kDifficulties[difficulty_];
  stepInterval_ = rules.stepInterval;
  extraApples_ = 0;
  appleTimeLeft_ = rules.appleTime;
  appleClock_ = now;

  level_ = level;
  picture_.LoadLevelMap(grid_, levels_.Map(level));
  // Apples drawn in the map itself are removed, so that the level begins with just the one placed
  // below.
  for (std::uint8_t& cell : grid_) {
    if (cell == kAppleCell) cell = kEmptyCell;
  }
  snake_.Reset();
  requestedDirection_ = kUp;
  lastStepTime_ = now;
  PlaceApple(grid_, snake_);

  applesLeft_ = rules.applesPerLevel;
  exitOpen_ = false;
  gameRunning_ = true;
}

void GameRules::AdvanceLevel(DWORD now) {
  std::lock_guard lock(mutex_);
  std::int32_t next = level_ >= levels_.Count() ? 1 : level_ + 1;
  StartLevelLocked(next, now);
}

RulesMessage GameRules::StepIfDue(DWORD now) {
  std::lock_guard lock(mutex_);
  // The interval must be exceeded: at 150 ms a step comes after 151 ms, not 150. A late call makes
  // one step and does not catch up.
  if (!gameRunning_ || Elapsed(now, lastStepTime_) <= stepInterval_) return RulesMessage::None;
  return StepLocked(now);
}

RulesMessage GameRules::StepGame(DWORD now) {
  std::lock_guard lock(mutex_);
  if (snake_.Empty()) return RulesMessage::None;
  return StepLocked(now);
}

RulesMessage GameRules::StepLocked(DWORD now) {
  const DifficultyRules& rules = kDifficulties[difficulty_];
  // Set before any points are given, because AwardPoints passes it on as the time of a new high
  // score.
  lastStepTime_ = now;
  store_.WriteHighScoreIfDue(now);
  snake_.Move(RequestedDirection());
  picture_.DrawPlayfield(grid_, snake_);
  const SnakeCell head = snake_.Head();

  // The exit is tested before the collisions, so reaching it completes the level. AdvanceLevel,
  // not this method, starts the next one.
  if (head.x == kExitX && head.y == kExitY && applesLeft_ == 0 && extraApples_ <= 0) {
    AwardPoints(kPointsPerLevel);
    // This life comes on top of one AwardPoints may give: going from 260 to 310 past a threshold
    // of 300 earns two.
    ++lives_;
    effects_.PlayGameSound(kLevelCompleteSound);
    effects_.WriteThemeReward(level_);
    return RulesMessage::LevelComplete;
  }

  bool itself = snake_.HitsItself();
  bool wall = IsWall(grid_, head.x, head.y);
  if (itself || wall) {
    // lives_ counts spares, so a crash at 0 makes it -1 and ends the game; a crash at 1 restarts
    // the level with 0 left.
    --lives_;
    effects_.PlayGameSound(kLifeLostSound);
    if (lives_ >= 0) {
      StartLevelLocked(level_, now);
      return itself ? RulesMessage::RanIntoItself : RulesMessage::RanIntoWall;
    }
    gameRunning_ = false;
    lives_ = 0;
    level_ = 1;
    // The regular write happens during steps, which stop being due now that the game is over.
    store_.WritePendingHighScore();
    return RulesMessage::GameOver;
  }

  // The bounds test must come first, as a head outside the grid has no cell to read.
  if (!InsideGrid(head.x, head.y) || grid_[CellIndex(head.x, head.y)] != kAppleCell) {
    return RulesMessage::None;
  }
  effects_.PlayGameSound(kAppleEatenSound);
  AwardPoints(kPointsPerApple);
  // The interval stays above zero: 10 drops to 5, but 5 stays 5.
  if (stepInterval_ - kSpeedUpPerApple > 0) stepInterval_ -= kSpeedUpPerApple;
  appleTimeLeft_ = rules.appleTime;
  snake_.AddGrowth(kGrowthPerApple);
  // While extra apples are out, any apple eaten counts as one of them: it neither lowers
  // applesLeft_ nor is replaced. With 5 left and 1 extra, the first eaten leaves 5 and 0, the
  // second leaves 4 and brings a new apple.
  bool newAppleFollows = extraApples_ <= 0;
  if (newAppleFollows) {
    --applesLeft_;
  } else {
    --extraApples_;
  }
  grid_[CellIndex(head.x, head.y)] = kEmptyCell;
  if (applesLeft_ <= 0) {
    OpenExit();
    return RulesMessage::None;
  }
  if (newAppleFollows) PlaceApple(grid_, snake_);
  return RulesMessage::None;
}

void GameRules::TickAppleTimer(DWORD now) {
  std::lock_guard lock(mutex_);
  if (exitOpen_ || !gameRunning_) return;
  // Takes off only the time since the previous tick, so appleClock_ has to move on at the end or
  // the same time would count twice.
  appleTimeLeft_ -= Elapsed(now, appleClock_);
  if (appleTimeLeft_ <= 0) {
    // Only an apple that found room counts; the level must stay winnable.
    if (PlaceApple(grid_, snake_)) ++extraApples_;
    appleTimeLeft_ = AppleTime();
  }
  appleClock_ = now;
}

void GameRules::AwardPoints(std::int32_t points) {
  // Wide sums: a loaded score can be anything a stored file says.
  std::int64_t score = score_;
  std::int64_t threshold = lifeThreshold_;
  // Reaching the threshold exactly is enough: 290 plus 10 earns the life at 300 and moves the
  // threshold to 600.
  if (score <= threshold && score + points >= threshold) {
    lifeThreshold_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(threshold + kPointsPerExtraLife, INT32_MAX));
    ++lives_;
  }
  // The score stops at the largest it can hold rather than wrapping to a negative one.
  score_ = static_cast<std::int32_t>(std::min<std::int64_t>(score + points, INT32_MAX));
  if (score_ > highScore_) {
    highScore_ = score_.load();
    store_.RaiseHighScore(highScore_, lastStepTime_);
  }
}

void GameRules::OpenExit() {
  // Also stops TickAppleTimer, whose extra apples would otherwise keep StepLocked from accepting
  // the exit.
  exitOpen_ = true;
  grid_[CellIndex(kExitX, kExitY)] = kEmptyCell;
  picture_.OpenExit();
}

void GameRules::SaveGame() {
  std::lock_guard lock(mutex_);
  // A game without points is not stored, so it does not replace an earlier save.
  if (lives_ < 0 || score_ <= 0) return;
  store_.SaveGame({level_, lives_, score_, difficulty_});
}

bool GameRules::LoadSavedGame(DWORD now) {
  std::lock_guard lock(mutex_);
  const SavedGame saved = store_.LoadSavedGame();
  std::int32_t level = saved.level;
  std::int32_t difficulty = saved.difficulty;
  if (level <= 0 || !levels_.HasLevel(level) || !ValidDifficulty(difficulty)) return false;
  // A hand-edited save could give counts that wrap once play adds to them.
  std::int32_t lives = saved.lives;
  std::int32_t score = saved.score;
  // Every check comes before the first assignment, so a refused save leaves the current game as it
  // was.
  if (lives < kMinSavedLives || lives > kMaxSavedLives || score < 0) return false;
  lives_ = lives;
  score_ = score;
  difficulty_ = difficulty;
  // The save holds no threshold, so it is worked out from the score: 450 gives 600, and the life
  // at 300 is not earned twice.
  lifeThreshold_ = NextLifeThresholdAbove(score_);
  StartLevelLocked(level, now);
  return true;
}
