#pragma once
// The snake's fourteen 10x10 pieces ("SNAKE" 116 to 129). Every piece carries the body as the
// same six-pixel band through the middle of the cell edges it joins, so neighbouring pieces meet
// seamlessly in any arrangement.

#include "canvas.h"

constexpr int kFirstSnakeSprite = 116;
constexpr int kLastSnakeSprite = 129;

Canvas MakeSnakeSprite(int id);
