#pragma once
// The playfield's layers: the walls of the level drawn once into the map layer, and the picture
// of walls, apples and snake that each step redraws from it.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "platform/kit/gapidraw.h"
#include "rules/grid.h"
#include "rules/snake.h"

constexpr int kPlayfieldPixels = kGridSize * kCellPixels;  // 240
constexpr int kWallTileCount = 12;

struct PlayfieldPicture {
  CGapiSurface mapSurface;
  CGapiSurface playfieldSurface;
  CGapiSurface tileStrip;
  CGapiSurface appleImage;
  std::array<CGapiSurface, kLastSnakeSprite - kFirstSnakeSprite + 1> snakeSprites;

  CGapiSurface& Sprite(DWORD id) { return snakeSprites[id - kFirstSnakeSprite]; }

  // Copies `map` into the grid and draws its walls on a cleared map layer. Codes without a tile
  // in the strip block the snake but draw nothing.
  void LoadLevelMap(Grid& grid, std::span<const std::uint8_t> map);
  // The exit in the top wall: a gap between two red cells.
  void OpenExit();
  // Map layer, apples and snake, head first so that a later cell covers an earlier one.
  void DrawPlayfield(const Grid& grid, const CSnake& snake);
  // Counts the playfield layer's drawings (the frame draws it onto the screen again only when
  // something changed).
  std::atomic<std::uint32_t> playfieldDraws{0};
};
