#pragma once
// Puts a 240x320 RGB565 frame into a rectangle of a 32-bit desktop picture, nearest-neighbour.
// Desktop windows are almost always 32-bit (some order of 8-bit red, green, blue and padding),
// and converting and scaling in one pass is what keeps a window that shows every frame cheap.

#include <array>
#include <cstdint>

// Where each 8-bit channel goes in a 32-bit pixel: shifted left by `shift` after dropping `loss`
// low bits (so 10-bit channels work too). `fill` is set in every pixel (an opaque alpha).
struct PixelLayout32 {
  int redShift = 16, redLoss = 0;
  int greenShift = 8, greenLoss = 0;
  int blueShift = 0, blueLoss = 0;
  std::uint32_t fill = 0;
};

class FrameScaler {
 public:
  explicit FrameScaler(const PixelLayout32& layout);

  // Draws `frame` (240x320, packed rows) into the width x height rectangle at (x, y) of `target`
  // (pitch in pixels). The rectangle must lie inside the target.
  void Draw(const std::uint16_t* frame, std::uint32_t* target, int pitch, int x, int y, int width,
            int height) const;

  std::uint32_t Convert(std::uint16_t pixel) const {
    return red_[pixel >> 11] | green_[(pixel >> 5) & 0x3F] | blue_[pixel & 0x1F];
  }

 private:
  std::array<std::uint32_t, 32> red_{};  // the fill is folded into red
  std::array<std::uint32_t, 64> green_{};
  std::array<std::uint32_t, 32> blue_{};
  // 8-bit channels (every layout but the wide ones): a row shown at its own width is converted
  // by shifts instead of the tables, which the compiler turns into vector code.
  bool eightBit_ = false;
  std::uint32_t redPlace_, greenPlace_, bluePlace_;  // 1 << each channel's shift
  std::uint32_t fill_;
};
