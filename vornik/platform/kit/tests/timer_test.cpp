/*
 * Tests frame pacing to the exact millisecond without real waiting. CGapiTimer reads the time and
 * sleeps through the clock installed with UseClock, and here a sleep simply moves that clock on,
 * so each wait leaves a time and a list of sleeps to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/gapidraw.h"
#include "platform/os/threads/clock.h"

namespace {

// Time moves only when someone sleeps or the test says so.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(DWORD start) : now_(start) {}
  DWORD Ticks() override { return now_; }
  void Sleep(DWORD ms) override {
    sleeps_.push_back(ms);
    now_ += ms;
  }
  void Advance(DWORD ms) { now_ += ms; }

  std::vector<DWORD> sleeps_;

 private:
  DWORD now_;
};

class Timer : public testing::Test {
 protected:
  void SetUp() override { UseClock(&clock_); }
  void TearDown() override { UseClock(nullptr); }
  VirtualClock clock_{0xFFFFF000u};  // wraps during the tests
  CGapiTimer timer_;
};

TEST_F(Timer, FramesAreDueAtTheirOwnTimesWithoutDrift) {
  ASSERT_EQ(GD_OK, timer_.StartTimer(30));
  const DWORD start = clock_.Ticks();
  for (int frame = 1; frame <= 90; ++frame) {
    clock_.Advance(5);  // the frame's work
    ASSERT_EQ(GD_OK, timer_.WaitForNextFrame()) << frame;
    // Due times are counted from the start, not from the previous frame: 33, 66, 100 and so on.
    // Adding a rounded 33 each time would reach only 2970 after 90 frames.
    ASSERT_EQ(start + static_cast<DWORD>(frame * 1000 / 30), clock_.Ticks()) << frame;
  }
  EXPECT_EQ(start + 3000, clock_.Ticks());
}

TEST_F(Timer, LateFrameIsReportedAtOnceAndPacingStartsAgainFromThere) {
  ASSERT_EQ(GD_OK, timer_.StartTimer(30));
  ASSERT_EQ(GD_OK, timer_.WaitForNextFrame());
  // The first wait ended at 33 and the next frame is due at 66, so at 67 it is 1 ms late.
  clock_.Advance(34);  // the second frame was due 33 ms after the first
  clock_.sleeps_.clear();
  EXPECT_EQ(GDWARN_FRAMELATE, timer_.WaitForNextFrame());
  EXPECT_TRUE(clock_.sleeps_.empty());
  const DWORD rebased = clock_.Ticks();
  EXPECT_EQ(GD_OK, timer_.WaitForNextFrame());
  EXPECT_EQ(rebased + 33, clock_.Ticks());
}

TEST_F(Timer, FrameExactlyOnTimeIsNotLate) {
  ASSERT_EQ(GD_OK, timer_.StartTimer(25));
  // 25 frames a second are 40 ms apart, so now equals the due time: no sleep and no warning.
  clock_.Advance(40);
  EXPECT_EQ(GD_OK, timer_.WaitForNextFrame());
  EXPECT_TRUE(clock_.sleeps_.empty());
}

TEST_F(Timer, ClockThatJumpsBackCostsOneFrameNotTheJump) {
  ASSERT_EQ(GD_OK, timer_.StartTimer(30));
  ASSERT_EQ(GD_OK, timer_.WaitForNextFrame());
  // Waiting for the old due time would now take 5033 ms; pacing has to restart from the new time
  // instead.
  const DWORD jumpedTo = clock_.Ticks() - 5000;
  VirtualClock earlier(jumpedTo);
  UseClock(&earlier);
  EXPECT_EQ(GD_OK, timer_.WaitForNextFrame());
  EXPECT_EQ(std::vector<DWORD>{33}, earlier.sleeps_);
  EXPECT_EQ(GD_OK, timer_.WaitForNextFrame());
  EXPECT_EQ(jumpedTo + 66, earlier.Ticks());
}

TEST_F(Timer, WaitingNeedsAStartedTimerWithAUsefulRate) {
  EXPECT_EQ(GDERR_NOTOPEN, timer_.WaitForNextFrame());
  EXPECT_EQ(GDERR_INVALIDPARAMS, timer_.StartTimer(0));
  EXPECT_EQ(GDERR_NOTOPEN, timer_.WaitForNextFrame());
}

}  // namespace
