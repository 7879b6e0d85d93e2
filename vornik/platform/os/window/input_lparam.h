#pragma once
// What the desktop's and the page's input both put in a message's lParam: key states, and where a
// press lands on the window's picture.

#include <algorithm>

#include "platform/os/types.h"

// lParam of a key message: repeat count 1; bit 30 the previous state, bit 31 released.
inline constexpr LPARAM kKeyFirstPress = 1;
inline constexpr LPARAM kKeyRepeat = 1 | (1 << 30);
inline constexpr LPARAM kKeyRelease = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));

inline LPARAM PackPoint(LONG x, LONG y) {
  auto clamp = [](LONG v) { return static_cast<LPARAM>(std::clamp<LONG>(v, 0, 0xFFFF)); };
  return clamp(x) | (clamp(y) << 16);
}

inline bool PictureKnown(const RECT& picture) {
  return picture.right > picture.left && picture.bottom > picture.top;
}

inline bool OnPicture(const RECT& picture, LONG x, LONG y) {
  return !PictureKnown(picture) ||
         (x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom);
}

// The point, moved onto the picture's nearest edge when it lies beside it.
inline LPARAM PackPointOnPicture(const RECT& picture, LONG x, LONG y) {
  if (!PictureKnown(picture)) return PackPoint(x, y);
  return PackPoint(std::clamp(x, picture.left, picture.right - 1),
                   std::clamp(y, picture.top, picture.bottom - 1));
}
