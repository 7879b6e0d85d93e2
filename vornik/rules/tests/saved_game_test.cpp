// Saving and loading a game through the settings' masked slots.

#include <gtest/gtest.h>

#include "rules/tests/rules_fixture.h"

namespace {

using Access = GameRulesArrangement;

// Writes the slots directly, so tests can store values that SaveGame would not. Difficulty is the
// one value stored without a mask.
void StoreSavedGame(SettingsTable& settings, std::int32_t level, std::int32_t lives,
                    std::int32_t score, std::int32_t difficulty) {
  settings.SetInt(SettingSlot::SavedLevel, SettingsTable::Masked(level));
  settings.SetInt(SettingSlot::SavedLives, SettingsTable::Masked(lives));
  settings.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(score));
  settings.SetInt(SettingSlot::SavedDifficulty, difficulty);
}

// The values differ from one another, so two slots that were swapped would show up.
TEST_F(RulesTest, SaveStoresMaskedLevelLivesScoreAndPlainDifficulty) {
  rules_.StartNewGame(3, now_);
  Access::SetLevel(rules_, 2);
  Access::SetLives(rules_, 5);
  Access::SetScore(rules_, 770);
  rules_.SaveGame();
  EXPECT_EQ(settings_.GetInt(SettingSlot::SavedLevel), SettingsTable::Masked(2));
  EXPECT_EQ(settings_.GetInt(SettingSlot::SavedLives), SettingsTable::Masked(5));
  EXPECT_EQ(settings_.GetInt(SettingSlot::SavedScore), SettingsTable::Masked(770));
  EXPECT_EQ(settings_.GetInt(SettingSlot::SavedDifficulty), 3);
  EXPECT_TRUE(rules_.GameRunning());  // saving does not stop the game
}

// Also used further down as a plain pair of lives and score for saves that do load.
struct NothingToSaveCase {
  std::int32_t lives, score;
};

TEST_F(RulesTest, SaveWithoutScoreOrWithoutLivesStoresNothing) {
  // Each pair fails on one count: no score, lives below zero, and a score below zero.
  const NothingToSaveCase cases[] = {{2, 0}, {-1, 100}, {3, -20}};
  for (const NothingToSaveCase& c : cases) {
    rules_.StartNewGame(1, now_);
    Access::SetLives(rules_, c.lives);
    Access::SetScore(rules_, c.score);
    rules_.SaveGame();
    // The settings are shared by all rounds, so -1 here also confirms that no earlier round stored
    // anything.
    EXPECT_EQ(settings_.GetSavedLevel(), -1) << c.lives << " " << c.score;
  }
}

// The second round loads after a lost game, which shows that neither loading nor game over removes
// the save.
TEST_F(RulesTest, LoadRestartsTheSavedLevelAndKeepsTheSave) {
  StoreSavedGame(settings_, 3, 4, 650, 2);
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(rules_.LoadSavedGame(now_));
    EXPECT_TRUE(rules_.GameRunning());
    EXPECT_EQ(rules_.Level(), 3);
    EXPECT_EQ(rules_.Lives(), 4);
    EXPECT_EQ(rules_.Score(), 650);
    EXPECT_EQ(rules_.Difficulty(), 2);
    EXPECT_EQ(rules_.ApplesLeft(), 10);
    // The threshold is not part of the save but derived from the score: 650 / 300 is 2 in whole
    // numbers, and (2 + 1) x 300 = 900.
    EXPECT_EQ(rules_.LifeThreshold(), 900);
    // Lose the game; the save can still be loaded.
    Access::SetLives(rules_, 0);
    // A freshly loaded snake heads up from the start cell, so a wall right above it ends the game
    // on the next step. Zero lives means the last one is being played.
    GridCells()[CellIndex(kStartX, kStartY - 1)] = 1;
    ASSERT_EQ(rules_.StepGame(now_), RulesMessage::GameOver);
  }
}

// A score exactly on a multiple moves on to the next one, so 300 gives 600. For INT32_MAX the next
// multiple would be 2147483700, which does not fit, and the threshold stays at INT32_MAX.
TEST_F(RulesTest, LifeThresholdAfterLoadingIsTheNextMultipleOf300AboveTheScore) {
  const std::int32_t cases[][2] = {{0, 300},   {1, 300},   {299, 300},
                                   {300, 600}, {650, 900}, {INT32_MAX, INT32_MAX}};
  for (const auto& c : cases) {
    StoreSavedGame(settings_, 1, 2, c[0], 1);
    ASSERT_TRUE(rules_.LoadSavedGame(now_));
    EXPECT_EQ(rules_.LifeThreshold(), c[1]) << c[0];
  }
}

struct UnusableSaveCase {
  const char* name;
  // Kept as stored because the mark for no save is itself a raw value, which masking would change.
  std::int32_t storedLevel;  // as stored, masked
  std::int32_t difficulty;
  std::int32_t lives = 3;    // unmasked
  std::int32_t score = 500;  // unmasked
};

// The default lives and score are usable, so each case is refused for the field it names. The set
// has three levels, which makes 4 the first level above it.
TEST_F(RulesTest, UnusableSavesAreTreatedAsNoSaveAndLeaveTheGameAlone) {
  const UnusableSaveCase cases[] = {
      {"nothing stored", SettingsTable::kNoSavedLevel, 1},
      {"level 0", SettingsTable::Masked(0), 1},
      {"negative level", SettingsTable::Masked(-7), 1},
      {"level above the set", SettingsTable::Masked(4), 1},
      {"huge level", SettingsTable::Masked(INT32_MAX), 1},
      {"difficulty below", SettingsTable::Masked(1), -1},
      {"difficulty above", SettingsTable::Masked(1), 4},
      // Counts that play would carry past what a 32-bit word holds.
      {"negative lives", SettingsTable::Masked(1), 1, -1},
      {"lives above 99", SettingsTable::Masked(1), 1, 100},
      {"lives near the top", SettingsTable::Masked(1), 1, INT32_MAX},
      {"negative score", SettingsTable::Masked(1), 1, 3, -1},
      {"most negative score", SettingsTable::Masked(1), 1, 3, INT32_MIN},
  };
  for (const UnusableSaveCase& c : cases) {
    // Level 2, score 40 and difficulty 0 act as markers: a load that copied some fields before
    // finding the bad one would change them.
    rules_.StartNewGame(0, now_);
    Access::SetLevel(rules_, 2);
    Access::SetScore(rules_, 40);
    settings_.SetInt(SettingSlot::SavedLevel, c.storedLevel);
    settings_.SetInt(SettingSlot::SavedDifficulty, c.difficulty);
    settings_.SetInt(SettingSlot::SavedLives, SettingsTable::Masked(c.lives));
    settings_.SetInt(SettingSlot::SavedScore, SettingsTable::Masked(c.score));
    EXPECT_FALSE(rules_.LoadSavedGame(now_)) << c.name;
    EXPECT_EQ(rules_.Level(), 2) << c.name;
    EXPECT_EQ(rules_.Score(), 40) << c.name;
    EXPECT_EQ(rules_.Difficulty(), 0) << c.name;
  }
}

// The limits themselves are valid: 0 and 99 lives, and any score from 0 up. A score of 0 loads
// even though SaveGame would not have written it.
TEST_F(RulesTest, SavedCountsAtTheEdgesLoad) {
  const NothingToSaveCase cases[] = {{0, 1}, {99, 0}, {1, INT32_MAX}};
  for (const NothingToSaveCase& c : cases) {
    StoreSavedGame(settings_, 2, c.lives, c.score, 1);
    ASSERT_TRUE(rules_.LoadSavedGame(now_)) << c.lives << " " << c.score;
    EXPECT_EQ(rules_.Lives(), c.lives);
    EXPECT_EQ(rules_.Score(), c.score);
  }
}

TEST_F(RulesTest, ScoreAndLifeThresholdStopAtTheTopInsteadOfWrapping) {
  // An apple is worth 10 at this level and difficulty, so a score 5 below the top would overflow
  // by 5 if it were simply added.
  StoreSavedGame(settings_, 1, 2, INT32_MAX - 5, 1);
  ASSERT_TRUE(rules_.LoadSavedGame(now_));
  ASSERT_EQ(rules_.LifeThreshold(), INT32_MAX);
  PutAppleAhead();
  rules_.SetRequestedDirection(kUp);
  ASSERT_EQ(rules_.StepGame(now_), RulesMessage::None);
  EXPECT_EQ(rules_.Score(), INT32_MAX);
  EXPECT_EQ(rules_.LifeThreshold(), INT32_MAX);
  EXPECT_EQ(rules_.Lives(), 3);  // the threshold was reached once
  EXPECT_EQ(rules_.HighScore(), INT32_MAX);
  // A second apple, eaten when the score is already at the top, must leave it there.
  PutAppleAhead();
  ASSERT_EQ(rules_.StepGame(now_), RulesMessage::None);
  EXPECT_EQ(rules_.Score(), INT32_MAX);
}

}  // namespace
