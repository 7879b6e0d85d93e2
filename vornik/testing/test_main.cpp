// The entry of the game's test programs: GoogleTest's own, run in a child process that this one
// ends at once on SIGTERM, SIGINT or SIGHUP. A test of the shell or the window takes SIGTERM and
// SIGINT as the game does, into a flag that only a running message loop reads; without the
// parent a `timeout` around the program could not end it. Under a debugger the tests run in this
// process, so the debugger sees them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<pid_t> tests{0};
std::atomic<int> endedBy{0};

extern "C" void EndTests(int signal) {
  endedBy = signal;
  if (const pid_t child = tests; child > 0) ::kill(child, SIGKILL);
}

bool UnderDebugger() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  }
  return false;
}

[[noreturn]] void EndAs(int signal) {
  std::signal(signal, SIG_DFL);
  ::raise(signal);
  ::_exit(128 + signal);
}

// Returns in the child, which runs the tests; the parent ends as the child did.
void RunTestsInAChild() {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int signal : kEndingSignals) sigaddset(&ending, signal);
  // Blocked until the child's id is known: a signal in between would end nothing.
  sigprocmask(SIG_BLOCK, &ending, &before);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return;  // no child: the tests run here
  }
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a parent killed outright takes the tests with it
    if (::getppid() != parent) ::_exit(1);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return;
  }
  tests = child;
  struct sigaction end {};
  end.sa_handler = EndTests;
  sigemptyset(&end.sa_mask);
  for (int signal : kEndingSignals) sigaction(signal, &end, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(1);
  }
  if (endedBy != 0) EndAs(endedBy);
  if (WIFSIGNALED(status)) EndAs(WTERMSIG(status));
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (!UnderDebugger()) RunTestsInAChild();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
