/*
 * Turns rows of characters into a canvas as wide as the longest row, so shorter rows simply leave
 * their right end untouched, and turns finished canvases.
 */
#include "pixel_map.h"

#include <algorithm>

Canvas FromPixelMap(std::initializer_list<std::string_view> rows,
                    const std::map<char, Rgba>& colours) {
  std::size_t width = 0;
  for (std::string_view row : rows) width = std::max(width, row.size());
  Canvas canvas(static_cast<int>(width), static_cast<int>(rows.size()));
  int y = 0;
  for (std::string_view row : rows) {
    for (std::size_t x = 0; x < row.size(); ++x)
      if (auto it = colours.find(row[x]); it != colours.end())
        canvas.Set(static_cast<int>(x), y, it->second);
    ++y;
  }
  return canvas;
}

Canvas RotatedClockwise(const Canvas& src) {
  Canvas out(src.height(), src.width());
  // The left column read upwards becomes the top row: out (0, 0) takes src (0, height - 1).
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, src.At(y, src.height() - 1 - x));
  return out;
}
