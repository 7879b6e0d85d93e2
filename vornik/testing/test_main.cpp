// The entry of the game's test programs: GoogleTest's own, and after each test the signals that
// end a program are handled again as they were when it started. A test of the shell or the window
// takes SIGTERM and SIGINT as the game does, into a flag that only a running message loop reads;
// left so, the rest of the program would never end on SIGTERM (a `timeout` around it could not
// stop it).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1};

class EndingSignalsRestored : public ::testing::EmptyTestEventListener {
 public:
  EndingSignalsRestored() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], nullptr, &atStart_[i]);
    }
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &atStart_[i], nullptr);
    }
  }

 private:
  struct sigaction atStart_[std::size(kEndingSignals)] {};
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndingSignalsRestored);
  return RUN_ALL_TESTS();
}
