#pragma once
// The display's 16-bit pixels: 5 bits red, 6 green, 5 blue, red in the high bits.

#include <cstdint>

#include "platform/os/types.h"

constexpr std::uint16_t ToRgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Colours are 0x00BBGGRR; the low bits of each channel are dropped, so near colours collapse.
constexpr std::uint16_t ColourToRgb565(COLORREF colour) {
  return ToRgb565(static_cast<std::uint8_t>(colour & 0xFF),
                  static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                  static_cast<std::uint8_t>((colour >> 16) & 0xFF));
}
