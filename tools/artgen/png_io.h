#pragma once
// PNG files of the generated artwork. Writing is deterministic: fixed zlib settings and no time
// or text chunks, so regenerating gives the same bytes.

#include <stdexcept>
#include <string>

#include "canvas.h"

struct PngError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr Rgba kMagentaKey{255, 0, 255, 255};
// The stored form of transparency in the frame pieces and the sound-off icon; the display's
// 16-bit reduction turns it into the key as well.
constexpr Rgba kNearMagentaKey{254, 1, 254, 255};

// True when the colour's RGB565 reduction is that of the key 0xFF00FF.
bool ReducesToKey(Rgba c);

// Writes an opaque 8-bit RGB PNG: transparent canvas pixels become `key`. Throws when the canvas
// holds partial alpha or an opaque pixel that the display would mistake for the key.
void WriteKeyedPng(const std::string& path, const Canvas& image, Rgba key);
// Writes an 8-bit RGBA PNG (the icon, the contact sheet).
void WriteRgbaPng(const std::string& path, const Canvas& image);
// Writes an opaque picture as a palette PNG; throws when it has more than 256 colours.
void WriteIndexedPng(const std::string& path, const Canvas& image);

// Reads any PNG as 8-bit RGBA.
Canvas ReadPng(const std::string& path);
