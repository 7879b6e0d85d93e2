#pragma once
// Small helpers shared by the screens' tests.

#include <cstdint>

#include "platform/kit/gapidraw.h"
#include "platform/os/files/resources.h"

namespace screens_test {

inline HINSTANCE Program() {
  return GetModuleHandleW(nullptr);
}

inline std::uint16_t PixelAt(const CGapiSurface& surface, int x, int y) {
  return surface.Pixels()[y * surface.Pitch() + x];
}

// Counts the pixels in which two surfaces of the same size differ; -1 when the sizes differ.
inline long CountDifferent(const CGapiSurface& a, const CGapiSurface& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
  long count = 0;
  for (int y = 0; y < static_cast<int>(a.GetHeight()); ++y) {
    for (int x = 0; x < static_cast<int>(a.GetWidth()); ++x) {
      count += PixelAt(a, x, y) != PixelAt(b, x, y);
    }
  }
  return count;
}

// A copy of `source` in a new surface of its own.
inline void CopyInto(CGapiSurface& target, CGapiSurface& source) {
  target.CreateSurface(GDSURFACE_SYSTEMMEMORY, source.GetWidth(), source.GetHeight());
  target.BltFast(0, 0, &source, nullptr, 0, nullptr);
}

}  // namespace screens_test
