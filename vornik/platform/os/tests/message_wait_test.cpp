// The message loop's wait: a signal or a message that arrives while it is going to sleep still
// wakes it at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/os/threads/sync.h"
#include "platform/os/window/window.h"
#include "platform/os/window/window_hooks.h"

namespace {

using namespace std::chrono_literals;

struct LateWakeCase {
  const char* label;
  bool byMessage;  // a posted message, else the signalled event
  DWORD result;
};

void PrintTo(const LateWakeCase& c, std::ostream* os) {
  *os << c.label;
}

class LateWake : public ::testing::TestWithParam<LateWakeCase> {
 protected:
  void TearDown() override {
    SetBeforeWaitHook(nullptr);
    ClearMessageQueue();
  }
};

TEST_P(LateWake, EndsTheWaitWithoutWaitingOutTheTime) {
  const LateWakeCase& c = GetParam();
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ClearMessageQueue();
  std::atomic<int> looks{0};
  // It arrives after the wait has looked for signals and messages, before it sleeps.
  SetBeforeWaitHook([&] {
    if (looks++ != 0) return;
    if (c.byMessage) {
      PostMessageW(nullptr, WM_USER, 0, 0);
    } else {
      SetEvent(event);
    }
  });
  constexpr DWORD kTimeOut = 8000;
  auto start = std::chrono::steady_clock::now();
  DWORD result = MsgWaitForMultipleObjectsEx(1, &event, kTimeOut, QS_ALLINPUT, 0);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, c.result);
  // Far below the time-out: the wake-up was not lost.
  EXPECT_LT(waited, std::chrono::milliseconds(kTimeOut / 2));
  CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateWake,
                         ::testing::Values(LateWakeCase{"message", true, WAIT_OBJECT_0 + 1},
                                           LateWakeCase{"event", false, WAIT_OBJECT_0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
