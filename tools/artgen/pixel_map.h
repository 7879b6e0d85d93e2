#pragma once
// Small images written out as rows of characters, one character per pixel.

#include <initializer_list>
#include <map>
#include <string_view>

#include "canvas.h"

// Characters missing from `colours` (and '.') stay transparent.
Canvas FromPixelMap(std::initializer_list<std::string_view> rows,
                    const std::map<char, Rgba>& colours);
// The canvas turned a quarter clockwise.
Canvas RotatedClockwise(const Canvas& src);
