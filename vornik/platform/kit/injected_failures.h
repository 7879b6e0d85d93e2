#pragma once
// Inside the kit: the failure a test has set up for an operation, if any.

#include <optional>

#include "platform/kit/kit_testing.h"

// Consumes a FailNext, or repeats a FailAlways, for `op`.
std::optional<HRESULT> TakeInjectedFailure(kit_testing::KitOperation op);
