#pragma once
// PNG pictures in and out: resources are decoded to 8-bit RGBA, screenshots written from RGB565.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Decodes any PNG (palette, grey, RGB, with or without alpha, 1 to 16 bits per channel) to RGBA.
// Broken, truncated or oversized input gives false and leaves `out` empty.
bool DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& out);

// Writes an RGB565 picture (pitch in pixels) as an 8-bit RGB PNG. False when the file cannot be
// written; no partial file is left behind then.
bool WritePng(const std::string& path, const std::uint16_t* rgb565, int width, int height,
              int pitch);
