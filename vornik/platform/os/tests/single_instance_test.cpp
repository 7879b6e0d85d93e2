// One running instance per user: starts at the same moment, and where the lock may live.

#include "platform/os/instance/single_instance.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/os/tests/device_dir_fixture.h"
#include "platform/os/window/window.h"

namespace {

struct StartReport {
  pid_t self;
  pid_t holderFound;  // 0 when this start found no other instance
};

// One start: waits for the common signal, looks for a running instance the way the shell does,
// reports, and keeps whatever it holds until the test lets it go.
[[noreturn]] void Start(int go, int report, int done) {
  char byte;
  while (::read(go, &byte, 1) < 0) {
  }
  ClaimSingleInstance(u"Race WndCls");
  HWND running = FindWindowW(u"Race WndCls", u"Race");
  StartReport result{getpid(), running ? ClaimInstanceLock("Race WndCls") : 0};
  if (::write(report, &result, sizeof result) != sizeof result) _exit(2);
  while (::read(done, &byte, 1) < 0) {
  }
  _exit(0);
}

class SingleInstance : public DeviceDirTest {
 protected:
  void SetUp() override {
    DeviceDirTest::SetUp();
    runtime_.emplace("XDG_RUNTIME_DIR", Folder().c_str());
  }
  void TearDown() override {
    ReleaseInstanceLock();
    runtime_.reset();
    DeviceDirTest::TearDown();
  }
  std::optional<ScopedEnvironment> runtime_;
};

TEST_F(SingleInstance, OfStartsAtTheSameMomentExactlyOneRunsAndTheOthersFindIt) {
  constexpr int kRounds = 10;
  constexpr int kStarts = 5;
  for (int round = 0; round < kRounds; ++round) {
    int go[2], report[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        ::close(report[0]);
        ::close(done[1]);
        Start(go[0], report[1], done[0]);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(report[1]);
    ::close(done[0]);
    ::close(go[1]);  // every start's read returns at once

    std::vector<StartReport> reports;
    StartReport one{};
    while (::read(report[0], &one, sizeof one) == sizeof one) {
      reports.push_back(one);
      if (reports.size() == kStarts) break;
    }
    ::close(done[1]);  // the starts end
    for (pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(report[0]);

    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kStarts));
    std::vector<pid_t> firsts;
    for (const StartReport& r : reports) {
      if (r.holderFound == 0) firsts.push_back(r.self);
    }
    ASSERT_EQ(firsts.size(), 1u) << "round " << round;
    for (const StartReport& r : reports) {
      if (r.self != firsts[0]) {
        EXPECT_EQ(r.holderFound, firsts[0]) << "round " << round;
      }
    }
  }
}

struct FallbackCase {
  const char* label;
  bool usable;
  void (*prepare)(const std::filesystem::path& folder, const std::filesystem::path& elsewhere);
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
  *os << c.label;
}

class RuntimeFallback : public DeviceDirTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(RuntimeFallback, IsUsedOnlyWhenItIsAFolderOfThisUser) {
  const FallbackCase& c = GetParam();
  std::filesystem::create_directory(Folder() / "tmp");
  std::filesystem::create_directory(Folder() / "elsewhere");
  ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnvironment temporary("TMPDIR", (Folder() / "tmp").c_str());
  std::filesystem::path folder = Folder() / "tmp" / ("vornik-" + std::to_string(getuid()));
  c.prepare(folder, Folder() / "elsewhere");

  ForgetSkippedInstanceCheck();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ClaimInstanceLock("Fallback WndCls"), 0);  // the game starts either way
  std::string said = ::testing::internal::GetCapturedStderr();
  ReleaseInstanceLock();

  bool lockWritten = std::filesystem::exists(folder / "Fallback_WndCls.lock");
  EXPECT_EQ(lockWritten, c.usable);
  EXPECT_TRUE(std::filesystem::is_empty(Folder() / "elsewhere"));
  if (c.usable) {
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(said, "");
  } else {
    EXPECT_THAT(said, ::testing::HasSubstr("without its check for a second instance"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeFallback,
    ::testing::Values(FallbackCase{"missing", true, [](const auto&, const auto&) {}},
                      FallbackCase{"ownButOpenToOthers", true,
                                   [](const auto& folder, const auto&) {
                                     std::filesystem::create_directory(folder);
                                     ::chmod(folder.c_str(), 0777);
                                   }},
                      FallbackCase{"ownedByAnotherUser", false,
                                   [](const auto& folder, const auto&) {
                                     std::filesystem::create_directory(folder);
                                     ASSERT_EQ(::chown(folder.c_str(), getuid() + 1, getgid()), 0)
                                         << "needs the right to give a folder away";
                                   }},
                      FallbackCase{"linkToAnotherFolder", false,
                                   [](const auto& folder, const auto& elsewhere) {
                                     std::filesystem::create_directory_symlink(elsewhere, folder);
                                   }},
                      FallbackCase{"plainFile", false,
                                   [](const auto& folder, const auto&) {
                                     ::close(::open(folder.c_str(), O_CREAT | O_WRONLY, 0600));
                                   }}),
    [](const auto& info) { return std::string(info.param.label); });

struct UnusableRuntimeCase {
  const char* label;
  const char* runtimeBelowFolder;  // XDG_RUNTIME_DIR, below the test's folder
  const char* reason;              // what the one line says
};

void PrintTo(const UnusableRuntimeCase& c, std::ostream* os) {
  *os << c.label;
}

class UnusableRuntime : public DeviceDirTest,
                        public ::testing::WithParamInterface<UnusableRuntimeCase> {};

TEST_P(UnusableRuntime, RunsUnguardedAndSaysWhyOnce) {
  const UnusableRuntimeCase& c = GetParam();
  WriteText(Folder() / "plain-file", "x");
  std::filesystem::path runtime = Folder() / c.runtimeBelowFolder;
  ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.c_str());
  ForgetSkippedInstanceCheck();

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ClaimInstanceLock("Skip WndCls"), 0);
  // The shell claims and looks for a running game, then claims again when it makes its window.
  ClaimSingleInstance(u"Skip WndCls");
  EXPECT_EQ(FindWindowW(u"Skip WndCls", u"Skip"), nullptr);
  EXPECT_EQ(ClaimInstanceLock("Skip WndCls"), 0);
  std::string said = ::testing::internal::GetCapturedStderr();
  ReleaseInstanceLock();

  EXPECT_EQ(said, "The game runs without its check for a second instance: " +
                      (runtime / "Skip_WndCls.lock").string() + " cannot be opened: " + c.reason +
                      ".\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableRuntime,
    ::testing::Values(UnusableRuntimeCase{"missingFolder", "gone", "No such file or directory"},
                      UnusableRuntimeCase{"plainFile", "plain-file", "Not a directory"}),
    [](const auto& info) { return std::string(info.param.label); });

// A child process that installs the handlers, arms (or not) the ending on a close signal, sends
// itself SIGTERM and reports through its exit status what happened.
int ChildStatus(void (*body)()) {
  pid_t child = ::fork();
  if (child == 0) {
    InstallDesktopSignals();
    body();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CloseSignalCase {
  const char* label;
  void (*body)();
  int exitStatus;
};

void PrintTo(const CloseSignalCase& c, std::ostream* os) {
  *os << c.label;
}

class CloseSignalWhileABoxWaits : public ::testing::TestWithParam<CloseSignalCase> {};

TEST_P(CloseSignalWhileABoxWaits, EndsTheProcessWithTheFailuresStatus) {
  EXPECT_EQ(ChildStatus(GetParam().body), GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseSignalWhileABoxWaits,
    ::testing::Values(
        // Armed: the signal ends the process in the handler, whatever the box does.
        CloseSignalCase{"armed",
                        [] {
                          EndOnCloseSignal(5);
                          ::raise(SIGTERM);
                          _exit(9);
                        },
                        5},
        CloseSignalCase{"interrupt",
                        [] {
                          EndOnCloseSignal(7);
                          ::raise(SIGINT);
                          _exit(9);
                        },
                        7},
        // A signal that came before the box and was never taken ends it as it opens.
        CloseSignalCase{"waitingBeforeTheBox",
                        [] {
                          ::raise(SIGTERM);
                          EndOnCloseSignal(4);
                          _exit(9);
                        },
                        4},
        // Without a box the signal only asks the message loop to close.
        CloseSignalCase{"disarmed",
                        [] {
                          EndOnCloseSignal(5);
                          KeepCloseSignals();
                          ::raise(SIGTERM);
                          _exit(TakeCloseSignal() ? 3 : 9);
                        },
                        3}),
    [](const auto& info) { return std::string(info.param.label); });

// The kernel may run a handler on any of the game's threads while the window thread polls: here
// the signals go to a second thread, while this one blocks them. Each is taken exactly once, and
// the flags are shared without a data race.
TEST(DesktopSignals, HandledOnAnotherThreadAreTakenOnceWhileTheLoopPolls) {
  InstallDesktopSignals();
  KeepCloseSignals();
  while (TakeCloseSignal() || TakeRaiseSignal()) {
  }
  sigset_t signals, before;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &signals, &before), 0);
  std::atomic<bool> ready = false, done = false;
  std::thread handler([&] {
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    ready = true;
    while (!done) ::usleep(1000);
  });
  while (!ready) ::usleep(1000);
  // ThreadSanitizer defers a handler to a moment it picks and, on a busy machine, sometimes drops
  // the signal; one still missing after a second is sent again.
  int closes = 0, raises = 0, closesSent = 0, raisesSent = 0;
  for (int wait = 0; wait < 10000 && (closes == 0 || raises == 0); ++wait) {
    if (wait % 1000 == 0 && closes == 0) {
      pthread_kill(handler.native_handle(), SIGTERM);
      ++closesSent;
    }
    if (wait % 1000 == 0 && raises == 0) {
      pthread_kill(handler.native_handle(), SIGUSR1);
      ++raisesSent;
    }
    ::usleep(1000);
    closes += TakeCloseSignal();
    raises += TakeRaiseSignal();
  }
  done = true;
  handler.join();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  closes += TakeCloseSignal();
  raises += TakeRaiseSignal();
  EXPECT_TRUE(closes >= 1 && closes <= closesSent) << closes << " of " << closesSent;
  EXPECT_TRUE(raises >= 1 && raises <= raisesSent) << raises << " of " << raisesSent;
}

}  // namespace
