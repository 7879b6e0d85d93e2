// The course of a game: levels, apples and their timer, the exit, lives, score and high score.

#include <gtest/gtest.h>

#include "rules/tests/rules_fixture.h"

namespace {

using Access = GameRulesArrangement;

// What a new game must start with at one difficulty. The interval and the apple time count in the
// same ticks as `now_`.
struct DifficultyCase {
  std::int32_t difficulty, apples, interval, appleTime;
};

TEST_F(RulesTest, NewGameStartsLevelOneWithTheDifficultysCounts) {
  const DifficultyCase cases[] = {
      {0, 5, 150, 17000}, {1, 7, 140, 16000}, {2, 10, 140, 15000}, {3, 10, 120, 12000}};
  for (const DifficultyCase& c : cases) {
    // A score left over from before, so that the 0 below shows a reset.
    Access::SetScore(rules_, 120);
    rules_.StartNewGame(c.difficulty, now_);
    EXPECT_TRUE(rules_.GameRunning());
    EXPECT_EQ(rules_.Lives(), 2);
    EXPECT_EQ(rules_.Score(), 0);
    EXPECT_EQ(rules_.Level(), 1);
    EXPECT_EQ(rules_.ApplesLeft(), c.apples);
    EXPECT_EQ(rules_.StepInterval(), c.interval);
    EXPECT_EQ(rules_.AppleTimeLeft(), c.appleTime);
    EXPECT_EQ(rules_.LifeThreshold(), 300);
    EXPECT_EQ(rules_.RequestedDirection(), kUp);
    EXPECT_EQ(AppleCount(), 1);
    EXPECT_EQ(Snake().Length(), 1u);
  }
}

TEST_F(RulesTest, FirstStepComesOnlyAfterMoreThanOneInterval) {
  rules_.StartNewGame(0, now_);
  // Exactly 150 ticks is still too early: the wait has to exceed the interval.
  EXPECT_EQ(rules_.StepIfDue(now_ + 150), RulesMessage::None);
  EXPECT_EQ(Snake().Length(), 1u);
  rules_.StepIfDue(now_ + 151);
  EXPECT_EQ(Snake().Length(), 2u);
  // A long pause (a panel open) counts toward the interval: the next call steps at once.
  rules_.StepIfDue(now_ + 5000);
  // One step only, although the pause was worth more than thirty intervals; missed steps are not
  // caught up.
  EXPECT_EQ(Snake().Length(), 3u);
}

TEST_F(RulesTest, EatingAnAppleScoresSpeedsUpRefillsTheTimerAndGrows) {
  rules_.StartNewGame(1, now_);
  ClearApples();
  // Uses up the starting growth, so that any later growth must come from the apple.
  for (int i = 0; i < 5; ++i) Step();  // grown to six
  ASSERT_EQ(Snake().PendingGrowth(), 0);
  // Runs the timer down first, otherwise a refill to 16000 could not be told from an untouched
  // timer.
  rules_.TickAppleTimer(now_ + 3000);
  ASSERT_LT(rules_.AppleTimeLeft(), 16000);
  PutAppleAhead();
  Step();
  EXPECT_EQ(rules_.Score(), 10);
  EXPECT_EQ(rules_.StepInterval(), 135);
  EXPECT_EQ(rules_.AppleTimeLeft(), 16000);
  EXPECT_EQ(rules_.ApplesLeft(), 6);
  EXPECT_EQ(AppleCount(), 1);  // the next one
  EXPECT_EQ(effects_.sounds, (std::vector<DWORD>{155}));
  std::size_t length = Snake().Length();
  for (int i = 0; i < 5; ++i) {
    // Removes the next apple before each step, so the five new cells all come from the one eaten.
    ClearApples();
    Step();
  }
  EXPECT_EQ(Snake().Length(), length + 5);
}

TEST_F(RulesTest, StepIntervalNeverDropsToZero) {
  // Interval before and after one apple. Each takes off 5 while something remains: 6 becomes 1,
  // but 5 and 1 stay as they are.
  const std::int32_t cases[][2] = {{140, 135}, {6, 1}, {5, 5}, {1, 1}, {10, 5}};
  for (const auto& c : cases) {
    rules_.StartNewGame(1, now_);
    ClearApples();
    Access::SetStepInterval(rules_, c[0]);
    PutAppleAhead();
    // StepGame moves at once without looking at the interval, so the same `now_` can serve for
    // every step.
    rules_.StepGame(now_);
    EXPECT_EQ(rules_.StepInterval(), c[1]) << c[0];
  }
}

// A score and threshold before one event, and what that event must award: an apple is worth 10
// points, a finished level 50 points and a life of its own.
struct AwardCase {
  std::int32_t score, threshold;  // before
  bool finishLevel;
  std::int32_t livesGained, nextThreshold;
};

TEST_F(RulesTest, ExtraLivesAtEachThresholdAndForEachLevel) {
  // Reaching the threshold is enough: 290 + 10 = 300 gives a life and moves the threshold to 600.
  // Finishing a level from 280 gives 330, so one life for the threshold and one for the level.
  // From 240 the score ends at 290, which leaves only the level's life and the threshold at 300.
  const AwardCase cases[] = {
      {290, 300, false, 1, 600}, {280, 300, true, 2, 600}, {300, 300, false, 1, 600},
      {310, 600, false, 0, 600}, {0, 300, false, 0, 300},  {250, 300, true, 2, 600},
      {240, 300, true, 1, 300},
  };
  for (const AwardCase& c : cases) {
    rules_.StartNewGame(1, now_);
    ClearApples();
    Access::SetScore(rules_, c.score);
    Access::SetLifeThreshold(rules_, c.threshold);
    std::int32_t lives = rules_.Lives();
    if (c.finishLevel) {
      EXPECT_EQ(FinishLevel(), RulesMessage::LevelComplete);
      EXPECT_EQ(rules_.Score(), c.score + 50);
    } else {
      PutAppleAhead();
      rules_.StepGame(now_);
      EXPECT_EQ(rules_.Score(), c.score + 10);
    }
    EXPECT_EQ(rules_.Lives(), lives + c.livesGained) << c.score;
    EXPECT_EQ(rules_.LifeThreshold(), c.nextThreshold) << c.score;
  }
}

TEST_F(RulesTest, HighScoreFollowsTheScoreIntoTheSettings) {
  settings_.SetInt(SettingSlot::HighScore, 15);
  // A rules object of its own, built after 15 is stored, has to show that value before any game
  // starts.
  GameRules rules(settings_, effects_);
  ASSERT_TRUE(rules.Levels().Adopt(BorderedLevelSet(1)));
  EXPECT_EQ(rules.HighScore(), 15);
  rules.StartNewGame(1, now_);
  Access::SetScore(rules, 0);
  Grid& grid = Access::GridOf(rules);
  for (std::uint8_t& cell : grid) cell = cell == kAppleCell ? kEmptyCell : cell;
  // The score goes 10, 20, 30. The first stays below the stored 15 and must not lower it; from
  // then on the high score follows.
  const std::int32_t highScores[] = {15, 20, 30};
  for (std::int32_t expected : highScores) {
    const SnakeCell& head = Access::SnakeOf(rules).Head();
    grid[CellIndex(head.x, head.y - 1)] = kAppleCell;
    rules.StepGame(now_);
    for (std::uint8_t& cell : grid) cell = cell == kAppleCell ? kEmptyCell : cell;
    EXPECT_EQ(rules.HighScore(), expected);
    // Read straight after the step, with no separate call to write a waiting score.
    EXPECT_EQ(settings_.GetInt(SettingSlot::HighScore), expected);
  }
}

TEST_F(RulesTest, AppleTimerAddsApplesThatEatingRemovesWithoutCounting) {
  rules_.StartNewGame(1, now_);
  // One tick short of the full 16000: 1 is left and no apple has been added.
  rules_.TickAppleTimer(now_ + 15999);
  EXPECT_EQ(rules_.AppleTimeLeft(), 1);
  EXPECT_EQ(AppleCount(), 1);
  rules_.TickAppleTimer(now_ + 16000);
  // A second full period, counted from the previous call. Two extra apples join the first, and the
  // timer is full again.
  rules_.TickAppleTimer(now_ + 32000);
  EXPECT_EQ(AppleCount(), 3);
  EXPECT_EQ(rules_.ExtraApples(), 2);
  EXPECT_EQ(rules_.AppleTimeLeft(), 16000);

  // Extra apples are used up first: the first two eaten leave the count at 7 and are not replaced.
  // The third lowers it to 6 and brings a new apple, so the grid goes from 3 to 2, 1 and again 1.
  const std::int32_t applesLeftAfter[] = {7, 7, 6};
  const int applesOnGridAfter[] = {2, 1, 1};
  for (int eaten = 0; eaten < 3; ++eaten) {
    // Eat one of the apples by moving one there: take it away and put it ahead of the head.
    for (std::uint8_t& cell : GridCells()) {
      if (cell == kAppleCell) {
        cell = kEmptyCell;
        break;
      }
    }
    PutAppleAhead();
    rules_.StepGame(now_);
    EXPECT_EQ(rules_.ApplesLeft(), applesLeftAfter[eaten]) << eaten;
    EXPECT_EQ(AppleCount(), applesOnGridAfter[eaten]) << eaten;
  }
  EXPECT_EQ(rules_.ExtraApples(), 0);
}

TEST_F(RulesTest, AppleTimerOnAFullFieldPlacesAndCountsNothing) {
  rules_.StartNewGame(1, now_);
  // Blocks every empty cell but leaves the starting apple, which is the one counted below.
  for (std::uint8_t& cell : GridCells()) {
    if (cell == kEmptyCell) cell = 9;
  }
  rules_.TickAppleTimer(now_ + 16000);
  EXPECT_EQ(rules_.ExtraApples(), 0);
  EXPECT_EQ(AppleCount(), 1);
  // The timer refills even when no apple could be placed; the next try comes a full period later.
  EXPECT_EQ(rules_.AppleTimeLeft(), 16000);
}

TEST_F(RulesTest, FrozenAppleClockKeepsPanelTimeOffTheTimer) {
  rules_.StartNewGame(1, now_);
  rules_.TickAppleTimer(now_ + 1000);
  // Moves the timer's reference point without charging the 8000 ticks since the last call. Only
  // 1000 before and 1000 after count: 16000 - 2000 = 14000.
  rules_.FreezeAppleClock(now_ + 9000);
  rules_.TickAppleTimer(now_ + 10000);
  EXPECT_EQ(rules_.AppleTimeLeft(), 14000);
}

TEST_F(RulesTest, LastAppleOpensTheExitAndStopsTheTimer) {
  rules_.StartNewGame(0, now_);
  ClearApples();
  // Skips straight to the last apple instead of eating the first four.
  Access::SetApplesLeft(rules_, 1);
  PutAppleAhead();
  rules_.StepGame(now_);
  EXPECT_TRUE(rules_.ExitOpen());
  EXPECT_EQ(rules_.ApplesLeft(), 0);
  EXPECT_EQ(AppleCount(), 0);  // no next apple
  EXPECT_EQ(GridCells()[CellIndex(kExitX, kExitY)], kEmptyCell);
  // Whatever remained must stay unchanged, even after far more ticks than a full period.
  std::int32_t left = rules_.AppleTimeLeft();
  rules_.TickAppleTimer(now_ + 100000);
  EXPECT_EQ(rules_.AppleTimeLeft(), left);
  EXPECT_EQ(AppleCount(), 0);
  // The exit shows in the map layer: red, gap, red.
  const std::uint16_t* row = rules_.Picture().mapSurface.Pixels();
  // Columns 115, 125 and 135 are the middles of cells 11, 12 and 13. In 5-6-5 pixels 0xF800 is
  // full red.
  EXPECT_EQ(row[115], 0xF800);
  EXPECT_EQ(row[125], 0x0000);
  EXPECT_EQ(row[135], 0xF800);
}

TEST_F(RulesTest, EnteringTheClosedExitIsAWallCollision) {
  rules_.StartNewGame(1, now_);
  // No apple goal has been met, so the exit cell is still wall and costs one of the two lives.
  EXPECT_EQ(WalkToExit(), RulesMessage::RanIntoWall);
  EXPECT_EQ(rules_.Lives(), 1);
}

TEST_F(RulesTest, LevelEndPlaysWritesTheThemeOfTheFinishedLevelAndStops) {
  rules_.StartNewGame(1, now_);
  // Starting from level 2 shows that the theme belongs to the level just finished, not to the one
  // after it.
  Access::SetLevel(rules_, 2);
  effects_.sounds.clear();
  EXPECT_EQ(FinishLevel(), RulesMessage::LevelComplete);
  EXPECT_EQ(effects_.sounds, (std::vector<DWORD>{159}));
  EXPECT_EQ(effects_.themeLevels, (std::vector<std::int32_t>{2}));
  // The step only reports the finished level; moving on is left to AdvanceLevel.
  EXPECT_EQ(rules_.Level(), 2);
}

struct CollisionCase {
  const char* name;
  bool intoItself, intoWall;
  std::int32_t livesBefore;
  RulesMessage message;
};

// Running into itself outranks the wall when both happen, and Game Over outranks either reason.
TEST_F(RulesTest, CollisionsCostALifeAndRestartOrEndTheGame) {
  const CollisionCase cases[] = {
      {"wall", false, true, 2, RulesMessage::RanIntoWall},
      {"itself", true, false, 2, RulesMessage::RanIntoItself},
      {"both", true, true, 1, RulesMessage::RanIntoItself},
      {"last life", false, true, 0, RulesMessage::GameOver},
  };
  for (const CollisionCase& c : cases) {
    rules_.StartNewGame(1, now_);
    // Level 3 tells the outcomes apart: a lost life keeps it, the end of the game goes back to 1.
    Access::SetLevel(rules_, 3);
    ClearApples();
    Access::SetLives(rules_, c.livesBefore);
    effects_.sounds.clear();
    // A wall ahead, and, for a self collision, a body cell there too.
    const SnakeCell head = Snake().Head();
    if (c.intoWall) GridCells()[CellIndex(head.x, head.y - 1)] = 8;
    if (c.intoItself) {
      CSnake& snake = Snake();
      snake.Reset();
      // From (11, 22) the head goes to (11, 21), (11, 20), (12, 20) and (12, 21). Growth is still
      // pending, so no cell has been dropped and a turn left meets the body.
      for (Direction d : {kUp, kUp, kRight, kDown}) snake.Move(d);
      if (c.intoWall) GridCells()[CellIndex(11, 21)] = 8;
      rules_.SetRequestedDirection(kLeft);  // back into the body at (11, 21)
    }
    RulesMessage message = rules_.StepGame(now_);
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(MessageText(message), c.message == RulesMessage::GameOver ? u"Game Over!"
                                    : c.intoItself                      ? u"Ooooopss..."
                                                                        : u"Aaauchh...");
    EXPECT_EQ(effects_.sounds, (std::vector<DWORD>{154})) << c.name;
    if (c.message == RulesMessage::GameOver) {
      EXPECT_FALSE(rules_.GameRunning());
      // With no life in reserve the count stays at 0 and does not turn negative.
      EXPECT_EQ(rules_.Lives(), 0);
      EXPECT_EQ(rules_.Level(), 1);
      EXPECT_GT(Snake().Length(), 1u);  // the position stays as it was
    } else {
      EXPECT_TRUE(rules_.GameRunning()) << c.name;
      EXPECT_EQ(rules_.Lives(), c.livesBefore - 1);
      EXPECT_EQ(rules_.Level(), 3);
      EXPECT_EQ(Snake().Length(), 1u);  // restarted from the beginning
      // The restart sets the apples to the full count of difficulty 1 again.
      EXPECT_EQ(rules_.ApplesLeft(), 7);
    }
  }
}

struct OutsideCase {
  std::int32_t x, y;
};

TEST(GridTest, EveryCellOffTheGridIsAWall) {
  Grid grid{};
  // One step past each edge, then the extremes. The range check has to come before the index is
  // worked out, since 24 * INT32_MIN would overflow.
  const OutsideCase outside[] = {{-1, 5}, {24, 5},        {5, -1},
                                 {5, 24}, {INT32_MIN, 0}, {0, INT32_MAX}};
  for (const OutsideCase& c : outside) EXPECT_TRUE(IsWall(grid, c.x, c.y)) << c.x << "," << c.y;
  grid[CellIndex(3, 3)] = kAppleCell;
  // A code far above the 12 wall tiles has no picture but must block all the same.
  grid[CellIndex(4, 4)] = 200;
  EXPECT_FALSE(IsWall(grid, 3, 3));
  EXPECT_FALSE(IsWall(grid, 5, 5));
  EXPECT_TRUE(IsWall(grid, 4, 4));
}

TEST_F(RulesTest, AfterTheLastLevelComesLevelOneWithEverythingCarriedOver) {
  rules_.StartNewGame(2, now_);
  // Level 3 is the last of the fixture's set, so advancing wraps round to 1.
  Access::SetLevel(rules_, 3);
  Access::SetScore(rules_, 470);
  Access::SetLives(rules_, 4);
  Access::SetLifeThreshold(rules_, 600);
  rules_.AdvanceLevel(now_);
  EXPECT_EQ(rules_.Level(), 1);
  EXPECT_EQ(rules_.Score(), 470);
  EXPECT_EQ(rules_.Lives(), 4);
  EXPECT_EQ(rules_.LifeThreshold(), 600);
  // The apples are not carried over: they start again at the 10 of difficulty 2.
  EXPECT_EQ(rules_.ApplesLeft(), 10);
  rules_.AdvanceLevel(now_);
  EXPECT_EQ(rules_.Level(), 2);
}

}  // namespace
