#pragma once
// Makes kit operations fail on purpose, on any object, from any thread: for the tests of the code
// above the kit.

#include "platform/kit/kit_faults.h"

namespace kit_testing {

using ::KitOperation;

// The next call of `op` returns `status` and does nothing else.
void FailNext(KitOperation op, HRESULT status);
// Every call of `op` returns `status` and does nothing else, until ClearFailures.
void FailAlways(KitOperation op, HRESULT status);
void ClearFailures();

}  // namespace kit_testing
