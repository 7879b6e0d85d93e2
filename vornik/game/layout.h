#pragma once
// The display's two parts: the playfield on top, and under it the HUD strip (score, lives, the
// apple timer and the steering pad).

#include "platform/os/types.h"
#include "platform/os/window/display_size.h"
#include "rules/playfield_picture.h"

// The HUD strip starts at this screen row; above it lies the playfield.
constexpr LONG kHudTop = kPlayfieldPixels;
constexpr LONG kHudHeight = kDisplayHeight - kHudTop;
