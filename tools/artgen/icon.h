#pragma once
// The program icon (166): a snake head seen from the front on a round-cornered field, drawn
// afresh for each size so it stays legible at 16 pixels.

#include "canvas.h"

Canvas MakeIcon(int size);
