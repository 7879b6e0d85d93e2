/*
 * Records ending signals in one atomic and keeps the current policy in another, both shared by the
 * handler and normal code. The handler exits only under ExitAtOnce; otherwise the signal waits
 * until ThrowIfEnding or a policy change looks at it.
 */
#include "EndingSignals.h"

#include <unistd.h>

#include <QString>
#include <atomic>
#include <csignal>

#include "core/SetupError.h"

namespace {

std::atomic<int> policy{static_cast<int>(SignalPolicy::ExitAtOnce)};
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

void OnEndingSignal(int number) {
  received.store(number);
  // _exit may be called from a signal handler, while exit, which runs cleanup code, may not.
  if (policy.load() == static_cast<int>(SignalPolicy::ExitAtOnce)) ::_exit(1);
}

}  // namespace

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

void SetSignalPolicy(SignalPolicy newPolicy) {
  policy.store(static_cast<int>(newPolicy));
  // Acts on a signal that came while another policy held it back.
  if (newPolicy == SignalPolicy::ExitAtOnce && received.load() != 0) ::_exit(1);
}

int EndingSignal() {
  return received.load();
}

void ThrowIfEnding() {
  if (const int number = received.load()) {
    throw ESetupError(QStringLiteral("Stopped by signal %1; nothing was changed.").arg(number));
  }
}

SignalPolicyScope::SignalPolicyScope(SignalPolicy newPolicy)
    : former_(static_cast<SignalPolicy>(policy.exchange(static_cast<int>(newPolicy)))) {
  // The policy is switched before this test, so a later signal waits for the move to end. The
  // former policy is restored by hand, because a constructor that throws gets no destructor call.
  if (newPolicy == SignalPolicy::FinishFirst && received.load() != 0) {
    policy.store(static_cast<int>(former_));
    ThrowIfEnding();
  }
}

SignalPolicyScope::~SignalPolicyScope() {
  policy.store(static_cast<int>(former_));
}
