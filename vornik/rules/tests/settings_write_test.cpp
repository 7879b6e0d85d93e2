// What the rules put on disk at once: a saved game, a rising high score (at most once a second)
// and whatever waited at game over.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/os/tests/device_dir_fixture.h"
#include "rules/tests/rules_fixture.h"

namespace {

using ::testing::HasSubstr;

std::string DwordLine(const char* name, std::int32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name, static_cast<unsigned>(value));
  return line;
}

class RulesOnDisk : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    folder_.SetUp();
    settings_.Load();
    ASSERT_TRUE(settings_.IsLoaded());
  }
  void TearDown() override {
    folder_.TearDown();
    RulesTest::TearDown();
  }
  std::string Stored() const { return folder_.Text(); }
  // One step `ms` after the last with an apple ahead of the snake and none elsewhere.
  void EatAppleAfter(DWORD ms) {
    ClearApples();
    PutAppleAhead();
    now_ += ms;
    ASSERT_EQ(rules_.StepGame(now_), RulesMessage::None);
  }

  struct Folder : DeviceDirTest {
    void TestBody() override {}
    using DeviceDirTest::SetUp;
    using DeviceDirTest::TearDown;
    std::string Text() const { return ReadText(RegistryFile()); }
  } folder_;
};

TEST_F(RulesOnDisk, SavingAGameWritesItAtOnce) {
  rules_.StartNewGame(2, now_);
  GameRulesArrangement::SetLevel(rules_, 3);
  GameRulesArrangement::SetScore(rules_, 90);
  rules_.SaveGame();
  std::string stored = Stored();
  EXPECT_THAT(stored, HasSubstr(DwordLine("ikSG", SettingsTable::Masked(3))));
  EXPECT_THAT(stored, HasSubstr(DwordLine("ikS2", SettingsTable::Masked(90))));
  EXPECT_THAT(stored, HasSubstr(DwordLine("ikS3", 2)));
}

TEST_F(RulesOnDisk, RisingHighScoreIsWrittenAtMostOnceASecondAndAtGameOver) {
  rules_.StartNewGame(1, now_);
  rules_.SetRequestedDirection(kUp);
  EatAppleAfter(100);  // 10: a first high score, written at once
  EXPECT_THAT(Stored(), HasSubstr(DwordLine("ikHS", 10)));
  EatAppleAfter(300);  // 20, within the second: waits
  EXPECT_THAT(Stored(), HasSubstr(DwordLine("ikHS", 10)));
  ClearApples();
  now_ += 700;  // a plain step a second after the write takes what waited
  ASSERT_EQ(rules_.StepGame(now_), RulesMessage::None);
  EXPECT_THAT(Stored(), HasSubstr(DwordLine("ikHS", 20)));
  EatAppleAfter(100);  // 30: waits again
  EXPECT_THAT(Stored(), HasSubstr(DwordLine("ikHS", 20)));

  // Into the wall on the last life: game over writes what waited.
  GameRulesArrangement::SetLives(rules_, 0);
  const SnakeCell& head = Snake().Head();
  ClearApples();
  GridCells()[CellIndex(head.x, head.y - 1)] = 1;
  now_ += 10;
  ASSERT_EQ(rules_.StepGame(now_), RulesMessage::GameOver);
  EXPECT_THAT(Stored(), HasSubstr(DwordLine("ikHS", 30)));
}

}  // namespace
