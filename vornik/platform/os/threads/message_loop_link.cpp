/*
 * Keeps two optional callbacks into the message loop; a null one makes its call do nothing, and
 * one load serves both test and call.
 */
#include <atomic>

#include "platform/os/threads/kernel_object.h"

namespace {
std::atomic<void (*)()> wakeLoop{nullptr};
std::atomic<void (*)()> prepareWait{nullptr};
}  // namespace

void ConnectMessageLoop(MessageLoopLink link) {
  wakeLoop.store(link.wake);
  prepareWait.store(link.prepareWait);
}

void WakeMessageWaiter() {
  if (auto wake = wakeLoop.load()) wake();
}

void UseWaitForDesktopSetup() {
  if (auto prepare = prepareWait.load()) prepare();
}
