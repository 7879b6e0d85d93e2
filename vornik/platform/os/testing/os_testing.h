#pragma once
// Makes system calls fail on purpose: for the tests of the code above the OS layer.

#include "platform/os/types.h"

namespace os_testing {

// The next CreateThread, on any thread, fails with `error`.
void FailNextThreadCreation(DWORD error);

}  // namespace os_testing
