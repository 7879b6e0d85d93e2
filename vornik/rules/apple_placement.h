#pragma once
// Puts one apple on a free cell of columns 1-21, rows 1-21, drawing from the platform's random
// source.

#include "rules/grid.h"
#include "rules/snake.h"

// Random candidates are tried this often before the free cells are counted instead; on a field
// with room the draws almost always succeed first, so games replay with the same draws.
constexpr int kAppleDrawsBeforeCount = 64;

// False when no cell is free: no apple is placed and the game goes on.
bool PlaceApple(Grid& grid, const CSnake& snake);
