#pragma once
// The wall tile strip and the apple of the playfield.

#include "canvas.h"

constexpr int kTile = 10;

// Twelve 10x10 tiles side by side; tile k (from 1) starts at x = 10 * (k - 1).
Canvas MakeTileStrip();
Canvas MakeApple();
