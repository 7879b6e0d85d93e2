/*
 * Keeps one planned failure per kit operation, set by tests and collected by TakeInjectedFailure.
 * A mutex guards the slots, and an atomic flag lets callers skip it until something is injected.
 */
#include "platform/kit/injected_failures.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

// Operation values index the array without a bounds check, so each must stay below this count.
constexpr std::size_t kOperationCount = 5;

struct Injection {
  bool active = false;
  bool always = false;
  HRESULT status = 0;
};

std::mutex injectionsLock;
std::array<Injection, kOperationCount> injections;
// Lets every frame skip the lock while no test injects anything.
std::atomic<bool> anyInjection{false};

Injection& InjectionFor(kit_testing::KitOperation op) {
  return injections[static_cast<std::size_t>(op)];
}

void Inject(kit_testing::KitOperation op, HRESULT status, bool always) {
  std::lock_guard<std::mutex> hold(injectionsLock);
  // Replaces whatever was planned for the operation; failures do not queue.
  InjectionFor(op) = {true, always, status};
  anyInjection = true;
}

}  // namespace

std::optional<HRESULT> TakeInjectedFailure(kit_testing::KitOperation op) {
  if (!anyInjection.load()) return std::nullopt;
  std::lock_guard<std::mutex> hold(injectionsLock);
  Injection& injection = InjectionFor(op);
  if (!injection.active) return std::nullopt;
  // A FailNext serves one call and the next gets nothing. The global flag stays set until
  // ClearFailures, so later calls still take the lock.
  if (!injection.always) injection.active = false;
  return injection.status;
}

namespace kit_testing {

void FailNext(KitOperation op, HRESULT status) {
  Inject(op, status, false);
}
void FailAlways(KitOperation op, HRESULT status) {
  Inject(op, status, true);
}

void ClearFailures() {
  std::lock_guard<std::mutex> hold(injectionsLock);
  injections = {};
  anyInjection = false;
}

}  // namespace kit_testing
