// A window's frame sink can never be freed under the thread that uses it: withdrawing it waits
// for the use in hand, and a withdrawn sink is no longer handed out.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/tests/intruder_thread.h"
#include "platform/os/window/present.h"

namespace {

class CountingSink : public FrameSink {
 public:
  void SubmitFrame(const std::uint16_t*, int, int, int) override { ++frames; }
  void WindowToDisplay(LONG& x, LONG& y) const override {
    x /= 2;
    y /= 2;
  }
  std::atomic<int> frames{0};
};

HWND FakeWindow() {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5A17));
}

TEST(FrameSinkUse, WithdrawingASinkWaitsForTheUseInHand) {
  auto sink = std::make_unique<CountingSink>();
  AttachFrameSink(FakeWindow(), sink.get());
  auto use = std::make_unique<FrameSinkUse>(UseWindowFrameSink(FakeWindow()));
  ASSERT_TRUE(*use);
  std::atomic<bool> freed{false};
  {
    // What destroying the window does: withdraw the sink, then free it.
    test_threads::Intruder destroyer([&] {
      AttachFrameSink(FakeWindow(), nullptr);
      sink.reset();
      freed = true;
    });
    EXPECT_FALSE(destroyer.RanThrough()) << "the sink was withdrawn while in use";
    EXPECT_FALSE(freed);
    EXPECT_FALSE(UseWindowFrameSink(FakeWindow())) << "a sink being withdrawn is handed out";
    // Still whole in the user's hands.
    std::vector<std::uint16_t> frame(4);
    (*use)->SubmitFrame(frame.data(), 2, 2, 2);
    LONG x = 10, y = 20;
    (*use)->WindowToDisplay(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 10);
    use.reset();  // lets the destroyer go on
  }
  EXPECT_TRUE(freed);
  EXPECT_FALSE(UseWindowFrameSink(FakeWindow()));
}

TEST(FrameSinkUse, AWindowWithoutASinkHandsOutNothing) {
  EXPECT_FALSE(UseWindowFrameSink(nullptr));
  EXPECT_FALSE(UseWindowFrameSink(FakeWindow()));
}

}  // namespace
