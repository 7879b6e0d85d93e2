/*
 * Arms a one-shot error: Take swaps the stored code for 0, so one thread creation receives it and
 * later ones get 0 until it is armed again.
 */
#include "platform/os/testing/os_testing.h"

#include <atomic>

#include "platform/os/threads/sync.h"

namespace os_testing {
namespace {

class NextThreadFailure final : public ThreadCreationFaults {
 public:
  void Set(DWORD error) { error_.store(error); }
  DWORD Take() override { return error_.exchange(0); }

 private:
  std::atomic<DWORD> error_{0};
};

}  // namespace

void FailNextThreadCreation(DWORD error) {
  static NextThreadFailure failure;
  failure.Set(error);
  UseThreadCreationFaults(&failure);
}

}  // namespace os_testing
