#pragma once
// Panel frame pieces ("BIN" 106, 108 to 113) and the captioned buttons.

#include <string_view>

#include "canvas.h"

// Throws for an id that is not a frame piece.
Canvas MakeFramePiece(int id);
// An opaque blue bevelled button; pressed reverses the bevel and sinks the caption.
Canvas MakeButton(std::string_view caption, int width, int height, bool pressed);
