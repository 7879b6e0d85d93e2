#pragma once
// Lets the shell's tests make kit operations fail, on any object, from any thread.

#include "platform/os/types.h"

namespace kit_testing {

enum class KitOperation { SetDisplayMode, OpenDisplay, GetBackBuffer, Flip, WaitForNextFrame };

// The next call of `op` returns `status` and does nothing else.
void FailNext(KitOperation op, HRESULT status);
// Every call of `op` returns `status` and does nothing else, until ClearFailures.
void FailAlways(KitOperation op, HRESULT status);
void ClearFailures();

}  // namespace kit_testing
