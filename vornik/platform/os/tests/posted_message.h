#pragma once
// A message a face's input translation posts, as its tests collect them, and the key messages'
// lParam values.

#include <ostream>

#include "platform/os/types.h"

namespace os_test {

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Posted& p) {
  return os << std::hex << "{0x" << p.message << ", 0x" << p.wParam << ", 0x" << p.lParam << "}"
            << std::dec;
}

// A key's first press, its repeat, and its release.
constexpr LPARAM kFirst = 1;
constexpr LPARAM kRepeat = 1 | (1 << 30);
constexpr LPARAM kRelease = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));

}  // namespace os_test
