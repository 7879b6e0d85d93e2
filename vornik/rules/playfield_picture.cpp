/*
 * Paints the playfield in two layers. Loading a level fills the caller's grid and paints the wall
 * tiles onto the map layer; each redraw copies that layer, then adds the apples found in the grid
 * and the snake's pieces. Opening the exit repaints the map layer alone: the grid keeps its codes,
 * and the gap shows only after the next DrawPlayfield.
 */
#include "rules/playfield_picture.h"

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
}  // namespace

void PlayfieldPicture::LoadLevelMap(Grid& grid, std::span<const std::uint8_t> map) {
  mapSurface.FillRect(nullptr, kBlack, 0, nullptr);
  // A map of the wrong size, an empty one included, leaves the grid as it was beside an already
  // cleared map layer.
  if (map.size() != grid.size()) return;
  for (std::int32_t x = 0; x < kGridSize; ++x) {
    for (std::int32_t y = 0; y < kGridSize; ++y) {
      std::uint8_t code = map[CellIndex(x, y)];
      grid[CellIndex(x, y)] = code;
      if (code == kEmptyCell || code > kWallTileCount) continue;
      // Tiles lie side by side from code 1, so code 3 takes pixels 20 to 30 of the strip.
      RECT tile{kCellPixels * code - kCellPixels, 0, kCellPixels * code, kCellPixels};
      mapSurface.BltFast(kCellPixels * x, kCellPixels * y, &tileStrip, &tile, GDBLTFAST_KEYSRC,
                         nullptr);
    }
  }
}

void PlayfieldPicture::OpenExit() {
  const RECT left{110, 0, 120, 10};
  const RECT gap{120, 0, 130, 10};
  const RECT right{130, 0, 140, 10};
  mapSurface.FillRect(&left, kRed, 0, nullptr);
  mapSurface.FillRect(&gap, kBlack, 0, nullptr);
  mapSurface.FillRect(&right, kRed, 0, nullptr);
}

void PlayfieldPicture::DrawPlayfield(const Grid& grid, const CSnake& snake) {
  playfieldSurface.FillRect(nullptr, kBlack, 0, nullptr);
  playfieldSurface.BltFast(0, 0, &mapSurface, nullptr, GDBLTFAST_KEYSRC, nullptr);
  for (std::int32_t x = 0; x < kGridSize; ++x) {
    for (std::int32_t y = 0; y < kGridSize; ++y) {
      if (grid[CellIndex(x, y)] != kAppleCell) continue;
      playfieldSurface.BltFast(kCellPixels * x, kCellPixels * y, &appleImage, nullptr,
                               GDBLTFAST_KEYSRC, nullptr);
    }
  }
  for (const SnakeCell& cell : snake.Cells()) {
    // Sprite() subtracts the first id without a check, so an id outside the range would index past
    // the array.
    if (cell.sprite < kFirstSnakeSprite || cell.sprite > kLastSnakeSprite) continue;
    playfieldSurface.BltFast(kCellPixels * cell.x, kCellPixels * cell.y, &Sprite(cell.sprite),
                             nullptr, GDBLTFAST_KEYSRC, nullptr);
  }
  ++playfieldDraws;
}
