#pragma once
// Small helpers shared by the screens' tests.

#include <gtest/gtest.h>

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

// A fixed scene to draw the panels over: 16-pixel squares of two colours.
inline void DrawChecker(CGapiSurface& screen) {
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  for (LONG y = 0; y < 320; y += 16) {
    for (LONG x = 0; x < 240; x += 16) {
      const RECT square{x, y, x + 16, y + 16};
      screen.FillRect(&square, ((x + y) / 16) % 2 == 0 ? 0x3070D0 : 0x404040, 0, nullptr);
    }
  }
}

}  // namespace screens_test
