#pragma once
// The full-screen title picture ("BIN" 144), 240x320, opaque.

#include "canvas.h"

// `tiles` is the wall tile strip, whose stones frame the picture as they frame the levels.
Canvas MakeTitlePicture(const Canvas& tiles, const Canvas& apple);
