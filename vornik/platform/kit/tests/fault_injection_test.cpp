/*
 * Checks that failures armed through kit_testing come back from the display and timer calls in
 * place of the real work. A test arms an operation with a result, calls the CGapi object and
 * compares both the result and the side effects: frames reaching the sink, or sleeps of a fake
 * clock. Armed failures live outside the fixture, so they are cleared after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kit/gapidraw.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/os/threads/clock.h"
#include "platform/os/window/present.h"

namespace {

using kit_testing::KitOperation;

class CountingSink : public FrameSink {
 public:
  void SubmitFrame(const std::uint16_t*, int, int, int) override { ++frames; }
  void WindowToDisplay(LONG&, LONG&) const override {}
  std::atomic<int> frames = 0;
};

class FaultInjection : public testing::Test {
 protected:
  void SetUp() override { AttachFrameSink(window_, &sink_); }
  void TearDown() override {
    kit_testing::ClearFailures();
    AttachFrameSink(window_, nullptr);
  }
  // Any non-null value does: the sink is attached to the same handle the displays are opened on,
  // and that is how their flips reach sink_.
  HWND window_ = reinterpret_cast<HWND>(0x4321);
  CountingSink sink_;
};

constexpr HRESULT kInjected = static_cast<HRESULT>(0x80004005u);

TEST_F(FaultInjection, FailNextFailsOneCallOfThatOperationOnly) {
  CGapiDisplay display;
  kit_testing::FailNext(KitOperation::OpenDisplay, GDERR_NOGXDLL);
  EXPECT_EQ(GDERR_NOGXDLL, display.OpenDisplay(window_, 0));
  EXPECT_EQ(GDERR_NOTOPEN, display.Flip());  // the failed open did nothing
  EXPECT_EQ(GD_OK, display.OpenDisplay(window_, 0));

  kit_testing::FailNext(KitOperation::Flip, kInjected);
  EXPECT_EQ(kInjected, display.Flip());
  // An injected flip must submit no frame, so the count stays 0 here and reaches 1 only with the
  // next, real flip.
  EXPECT_EQ(0, sink_.frames);
  EXPECT_EQ(GD_OK, display.Flip());
  EXPECT_EQ(1, sink_.frames);
}

TEST_F(FaultInjection, FailAlwaysLastsUntilCleared) {
  CGapiDisplay display;
  CGapiSurface backBuffer;
  ASSERT_EQ(GD_OK, display.OpenDisplay(window_, 0));
  kit_testing::FailAlways(KitOperation::GetBackBuffer, GDERR_INCOMPATIBLEPRIMARY);
  kit_testing::FailAlways(KitOperation::SetDisplayMode, kInjected);
  // Two operations are armed at once, and three rounds show that neither failure is used up or
  // replaces the other.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GDERR_INCOMPATIBLEPRIMARY, display.GetBackBuffer(&backBuffer));
    EXPECT_EQ(kInjected, display.SetDisplayMode(1));
  }
  EXPECT_EQ(0u, backBuffer.GetWidth());
  kit_testing::ClearFailures();
  EXPECT_EQ(GD_OK, display.GetBackBuffer(&backBuffer));
  EXPECT_EQ(GD_OK, display.SetDisplayMode(1));
}

TEST_F(FaultInjection, FailuresAndPausesMayComeFromAnotherThreadThanTheFlips) {
  CGapiDisplay display;
  ASSERT_EQ(GD_OK, display.OpenDisplay(window_, 0));
  constexpr int kFlips = 2000;
  std::atomic<int> injected = 0;
  std::thread frameThread([&] {
    for (int i = 0; i < kFlips; ++i) {
      // Only the injected value counts; any other result of a flip made while the display is being
      // suspended is ignored.
      if (display.Flip() == kInjected) ++injected;
    }
  });
  for (int i = 0; i < 50; ++i) {
    kit_testing::FailNext(KitOperation::Flip, kInjected);
    display.SuspendDisplay();
    display.ResumeDisplay();
    std::this_thread::yield();
  }
  frameThread.join();
  // Each FailNext is taken at most once; what was not taken is still pending.
  EXPECT_LE(injected.load(), 50);
  // An upper bound, since a flip need not submit a frame around a suspend: with 50 injected
  // failures at most 1950 frames may arrive.
  EXPECT_LE(sink_.frames.load(), kFlips - injected.load());
}

class SleepCountingClock : public Clock {
 public:
  // Time stands still, so the first frame is still ahead at both waits, and the wait that is not
  // made to fail has to sleep.
  DWORD Ticks() override { return 1000; }
  void Sleep(DWORD) override { ++sleeps; }
  int sleeps = 0;
};

TEST_F(FaultInjection, WaitForNextFrameCanFailWithoutWaiting) {
  SleepCountingClock clock;
  UseClock(&clock);
  CGapiTimer timer;
  ASSERT_EQ(GD_OK, timer.StartTimer(30));
  kit_testing::FailNext(KitOperation::WaitForNextFrame, GDWARN_FRAMELATE);
  EXPECT_EQ(GDWARN_FRAMELATE, timer.WaitForNextFrame());
  EXPECT_EQ(0, clock.sleeps);
  EXPECT_EQ(GD_OK, timer.WaitForNextFrame());
  EXPECT_EQ(1, clock.sleeps);
  UseClock(nullptr);
}

}  // namespace
