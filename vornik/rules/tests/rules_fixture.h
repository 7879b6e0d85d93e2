/*
 * Lets tests drive GameRules with no real sound, theme files or clock. RulesTest seeds the random
 * numbers, adopts three bordered maps and gives the rules a RecordingEffects that only notes the
 * calls. Tests then arrange a position through GameRulesArrangement and advance it with StepGame
 * or StepIfDue. Time is whatever now_ holds, so it moves only when a helper or a test adds to it.
 */
#pragma once
// Level sets made to measure, a recorder of the rules' effects, and a way into the rules' state
// for arranging positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/threads/clock.h"
#include "rules/game_rules.h"
#include "shell/settings_table.h"

// Maps with the closed border of the shipped set (codes 1-6) and an empty inside.
inline std::vector<std::uint8_t> BorderedLevelSet(int count) {
  // Everything starts as an empty cell, including byte 0, which the next line replaces with the
  // count.
  std::vector<std::uint8_t> bytes(1 + kCellCount * count, kEmptyCell);
  bytes[0] = static_cast<std::uint8_t>(count);
  for (int level = 0; level < count; ++level) {
    std::uint8_t* map = bytes.data() + 1 + kCellCount * level;
    // The sides leave out the corners, which get codes of their own below. The exit cell is part
    // of the top side and therefore starts closed.
    for (int i = 1; i < kGridSize - 1; ++i) {
      map[CellIndex(0, i)] = map[CellIndex(kGridSize - 1, i)] = 1;
      map[CellIndex(i, 0)] = map[CellIndex(i, kGridSize - 1)] = 2;
    }
    map[CellIndex(0, 0)] = 3;
    map[CellIndex(kGridSize - 1, 0)] = 4;
    map[CellIndex(kGridSize - 1, kGridSize - 1)] = 5;
    map[CellIndex(0, kGridSize - 1)] = 6;
  }
  return bytes;
}

// Both lists keep the order of the calls, so a test can check the sequence as well as the number
// of effects.
class RecordingEffects : public RulesEffects {
 public:
  void PlayGameSound(DWORD waveId) override { sounds.push_back(waveId); }
  void WriteThemeReward(std::int32_t level) override { themeLevels.push_back(level); }
  std::vector<DWORD> sounds;
  std::vector<std::int32_t> themeLevels;
};

// The setters change one member and nothing else. SetLevel, for instance, changes the number but
// loads no map, and SetApplesLeft leaves the apples in the grid alone.
struct GameRulesArrangement {
  static Grid& GridOf(GameRules& rules) { return rules.grid_; }
  static CSnake& SnakeOf(GameRules& rules) { return rules.snake_; }
  static void SetScore(GameRules& rules, std::int32_t score) { rules.score_ = score; }
  static void SetLives(GameRules& rules, std::int32_t lives) { rules.lives_ = lives; }
  static void SetStepInterval(GameRules& rules, std::int32_t ms) { rules.stepInterval_ = ms; }
  static void SetApplesLeft(GameRules& rules, std::int32_t n) { rules.applesLeft_ = n; }
  static void SetLevel(GameRules& rules, std::int32_t n) { rules.level_ = n; }
  static void SetLifeThreshold(GameRules& rules, std::int32_t n) { rules.lifeThreshold_ = n; }
};

class RulesTest : public ::testing::Test {
 protected:
  static constexpr DWORD kStart = 5'000'000;

  void SetUp() override {
    // A fixed seed makes random choices repeat from run to run.
    UseRandomSeed(7);
    ASSERT_TRUE(rules_.Levels().Adopt(BorderedLevelSet(3)));
    for (CGapiSurface* blank : {&rules_.Picture().mapSurface, &rules_.Picture().playfieldSurface}) {
      blank->CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 240);
    }
  }
  void TearDown() override { UseRandomSeed(0); }

  Grid& GridCells() { return GameRulesArrangement::GridOf(rules_); }
  CSnake& Snake() { return GameRulesArrangement::SnakeOf(rules_); }
  int AppleCount() {
    int count = 0;
    for (std::uint8_t cell : GridCells()) count += cell == kAppleCell;
    return count;
  }
  // Only the cells change; the rules' own count of apples left stays as it was.
  void ClearApples() {
    for (std::uint8_t& cell : GridCells()) {
      if (cell == kAppleCell) cell = kEmptyCell;
    }
  }
  // One step `interval` + 1 ms after the last.
  RulesMessage Step() {
    now_ += static_cast<DWORD>(rules_.StepInterval()) + 1;
    return rules_.StepIfDue(now_);
  }
  // Ahead means one row up, so this suits only a snake that is heading up and is not in the top
  // row. Whatever the cell held is overwritten.
  void PutAppleAhead() {
    const SnakeCell& head = Snake().Head();
    GridCells()[CellIndex(head.x, head.y - 1)] = kAppleCell;
  }

  // From the start cell: right once, then up to the exit cell (12, 0).
  RulesMessage WalkToExit() {
    // The path must be free of apples, and the snake must stand on the start cell (11, 22). One
    // step right gives (12, 22), and 22 steps up then reach (12, 0).
    ClearApples();
    Snake().Reset();
    rules_.SetRequestedDirection(kRight);
    RulesMessage message = rules_.StepGame(now_);
    rules_.SetRequestedDirection(kUp);
    // The limit of 24 steps ends the walk even if no message ever comes. The first message stops
    // it and is the result. StepGame is called directly, so now_ need not advance.
    for (int i = 0; i < kGridSize && message == RulesMessage::None; ++i) {
      message = rules_.StepGame(now_);
    }
    return message;
  }
  // Opens the exit by hand instead of eating the apples. Without the emptied cell the walk would
  // end at a wall.
  RulesMessage FinishLevel() {
    GameRulesArrangement::SetApplesLeft(rules_, 0);
    GridCells()[CellIndex(kExitX, kExitY)] = kEmptyCell;
    return WalkToExit();
  }

  // Members are constructed in the order of declaration, so the settings and effects must stand
  // before rules_, which is built from them.
  SettingsTable settings_;
  RecordingEffects effects_;
  GameRules rules_{settings_, effects_};
  DWORD now_ = kStart;
};
