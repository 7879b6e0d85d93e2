#include "platform/kit/gapidraw.h"
#include "platform/kit/kit_faults.h"
#include "platform/os/threads/clock.h"

HRESULT CGapiTimer::StartTimer(DWORD framesPerSecond) {
  if (framesPerSecond == 0 || framesPerSecond > 1000) return GDERR_INVALIDPARAMS;
  framesPerSecond_ = framesPerSecond;
  startTick_ = GetTickCount();
  framesSinceStart_ = 0;
  return GD_OK;
}

HRESULT CGapiTimer::WaitForNextFrame() {
  if (auto failure = TakeKitFault(KitOperation::WaitForNextFrame)) {
    return *failure;
  }
  if (framesPerSecond_ == 0) return GDERR_NOTOPEN;
  // Every due time is counted from the start, so rounding never accumulates into drift.
  std::uint64_t next = framesSinceStart_ + 1;
  DWORD due = startTick_ + static_cast<DWORD>(next * 1000 / framesPerSecond_);
  DWORD now = GetTickCount();
  // Signed difference: the tick count wraps every 49 days.
  auto remaining = static_cast<std::int32_t>(due - now);
  if (remaining < 0) {
    startTick_ = now;
    framesSinceStart_ = 0;
    return GDWARN_FRAMELATE;
  }
  if (remaining > static_cast<std::int32_t>(1000 / framesPerSecond_ + 1)) {
    // Only a clock that jumped back (a replaced one) gets here: pace on from now rather than
    // sleep for the length of the jump.
    startTick_ = now;
    next = 1;
    remaining = static_cast<std::int32_t>(1000 / framesPerSecond_);
  }
  if (remaining > 0) Sleep(static_cast<DWORD>(remaining));
  framesSinceStart_ = next;
  return GD_OK;
}
