/*
 * Holds one process-wide, unowned pointer to a fault source and asks it for each operation's
 * failure.
 */
#include "platform/kit/kit_faults.h"

#include <atomic>

namespace {
std::atomic<KitFaults*> installedFaults{nullptr};
}  // namespace

void UseKitFaults(KitFaults* faults) {
  installedFaults.store(faults);
}

std::optional<HRESULT> TakeKitFault(KitOperation op) {
  KitFaults* faults = installedFaults.load();
  if (faults == nullptr) return std::nullopt;
  return faults->Take(op);
}
