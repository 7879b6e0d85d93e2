#pragma once
// The HUD strip's pictures: the steering pad, the Menu button and the two sound icons.

#include "canvas.h"

// `lit` is the steering direction shown lit: 0 up, 1 right, 2 down, 3 left.
Canvas MakePad(int lit);
Canvas MakeMenuButton();
Canvas MakeSoundIcon(bool sound_on);
