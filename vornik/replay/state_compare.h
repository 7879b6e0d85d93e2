#pragma once
// Compares two `state` lines key by key, for `vornik-replay --check`.

#include <optional>
#include <string>
#include <string_view>

struct StateDifference {
  std::string key;       // the first key, in the expected line's order, whose value differs
  std::string expected;  // its value there, as written ("(missing)" when absent)
  std::string actual;
};

// Nothing when both lines hold the same keys with the same values. A line that is not a JSON
// object counts as one whose every key is missing.
std::optional<StateDifference> FirstStateDifference(std::string_view expected,
                                                    std::string_view actual);
