#include "platform/os/window/frame_scaler.h"

#include <cstring>
#include <vector>

#include "platform/os/window/display_size.h"

namespace {

// 5 or 6 bits widened to 8 by repeating the top bits, so full intensity stays full.
constexpr std::uint32_t Widen5(std::uint32_t v) {
  return (v << 3) | (v >> 2);
}
constexpr std::uint32_t Widen6(std::uint32_t v) {
  return (v << 2) | (v >> 4);
}

// The tables' value for `pixel` in a layout of 8-bit channels, by arithmetic. Each channel is
// placed by a multiplication with 1 << its shift, kept in the scaler: the compiler would make a
// shift of a multiplication it saw was by a power of two, and WebAssembly's vectors shift by a
// variable one lane at a time.
inline std::uint32_t ConvertEightBit(std::uint32_t pixel, std::uint32_t redPlace,
                                     std::uint32_t greenPlace, std::uint32_t bluePlace,
                                     std::uint32_t fill) {
  const std::uint32_t red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
  return (Widen5(red) * redPlace) | (Widen6(green) * greenPlace) | (Widen5(blue) * bluePlace) |
         fill;
}

// A negative loss is a channel wider than 8 bits: the value is widened instead.
std::uint32_t Place(std::uint32_t value8, int shift, int loss) {
  std::uint32_t value = loss >= 0 ? value8 >> loss : (value8 << -loss) | (value8 >> (8 + loss));
  return value << shift;
}

}  // namespace

FrameScaler::FrameScaler(const PixelLayout32& layout)
    : eightBit_(layout.redLoss == 0 && layout.greenLoss == 0 && layout.blueLoss == 0),
      redPlace_(1u << layout.redShift),
      greenPlace_(1u << layout.greenShift),
      bluePlace_(1u << layout.blueShift),
      fill_(layout.fill) {
  for (std::uint32_t v = 0; v < 32; ++v) {
    red_[v] = Place(Widen5(v), layout.redShift, layout.redLoss) | layout.fill;
    blue_[v] = Place(Widen5(v), layout.blueShift, layout.blueLoss);
  }
  for (std::uint32_t v = 0; v < 64; ++v)
    green_[v] = Place(Widen6(v), layout.greenShift, layout.greenLoss);
}

void FrameScaler::Draw(const std::uint16_t* frame, std::uint32_t* target, int pitch, int x, int y,
                       int width, int height) const {
  if (width <= 0 || height <= 0) return;
  // At the frame's own width, a row of 8-bit channels is converted by arithmetic; otherwise by
  // the tables, through which frame column each target column shows (the same for every row).
  const bool byArithmetic = eightBit_ && width == kDisplayWidth;
  std::vector<int> column(byArithmetic ? 0 : static_cast<std::size_t>(width));
  for (std::size_t dx = 0; dx < column.size(); ++dx) {
    column[dx] = static_cast<int>(dx) * kDisplayWidth / width;
  }
  int previousSource = -1;
  const std::uint32_t* previousRow = nullptr;
  for (int dy = 0; dy < height; ++dy) {
    int source = dy * kDisplayHeight / height;
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y + dy) * pitch + x;
    if (source == previousSource) {  // a repeated row of a scaled-up frame: copy it whole
      std::memcpy(row, previousRow, static_cast<std::size_t>(width) * sizeof *row);
      continue;
    }
    const std::uint16_t* from = frame + source * kDisplayWidth;
    if (byArithmetic) {
      for (int dx = 0; dx < width; ++dx) {
        row[dx] = ConvertEightBit(from[dx], redPlace_, greenPlace_, bluePlace_, fill_);
      }
    } else {
      for (int dx = 0; dx < width; ++dx) row[dx] = Convert(from[column[dx]]);
    }
    previousSource = source;
    previousRow = row;
  }
}
