/*
 * Builds the inputs of the kit's tests: surfaces laid over guarded memory, solid surfaces and PNGs
 * made in memory. A GuardedSurface keeps the whole block and lends its inner rectangle to a
 * CGapiSurface, so what drawing code did can be read straight from the block. MakePng runs
 * libpng's writer into a vector.
 */
#include "kit_test_support.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "platform/kit/surface_pixels.h"

namespace kit_test {

// The pitch counts pixels, not bytes. A 4 x 4 surface with border 4 has pitch 12 and a block of
// 144 pixels, with pixel (0, 0) at index 4 * 12 + 4 = 52.
GuardedSurface::GuardedSurface(int width, int height, std::uint16_t fill, int border)
    : width_(width), height_(height), border_(border), pitch_(width + 2 * border) {
  std::size_t size = static_cast<std::size_t>(pitch_) * (height + 2 * border);
  block_ = std::make_shared<std::uint16_t[]>(size);
  std::fill(block_.get(), block_.get() + size, kGuard);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) block_[(y + border) * pitch_ + x + border] = fill;
  }
  // Shares ownership of the block while pointing at the first inner pixel, so the memory lives as
  // long as either holder.
  std::shared_ptr<std::uint16_t[]> view(block_, block_.get() + border * pitch_ + border);
  SurfacePixels::Attach(surface_, view, width, height, pitch_);
}

// No bounds check: coordinates may reach into the border but not past it.
std::uint16_t GuardedSurface::At(int x, int y) const {
  return block_[(y + border_) * pitch_ + x + border_];
}

bool GuardedSurface::BorderIntact() const {
  for (int y = -border_; y < height_ + border_; ++y) {
    for (int x = -border_; x < width_ + border_; ++x) {
      bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
      if (!inside && At(x, y) != kGuard) return false;
    }
  }
  return true;
}

int GuardedSurface::CountNot(std::uint16_t fill) const {
  int count = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) count += At(x, y) != fill;
  }
  return count;
}

void MakeSolid(CGapiSurface& surface, int width, int height, std::uint16_t value) {
  if (FAILED(surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, width, height))) {
    throw std::runtime_error("surface not created");
  }
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the surface's own pitch, which may be larger than the width.
    std::fill_n(surface.Pixels() + y * surface.Pitch(), width, value);
  }
}

namespace {
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void Flush(png_structp) {}
}  // namespace

std::vector<std::uint8_t> MakePng(const PngContent& content) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // No error function was given, so libpng reports an error by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("test PNG not made");
  }
  png_set_write_fn(png, &bytes, AppendBytes, Flush);
  png_set_IHDR(png, info, content.width, content.height, content.bitDepth, content.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Whole triples only: 9 bytes give 3 entries, and a leftover byte or two is dropped.
  for (std::size_t i = 0; i + 2 < content.palette.size(); i += 3) {
    palette.push_back({content.palette[i], content.palette[i + 1], content.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!content.paletteAlpha.empty()) {
    png_set_tRNS(png, info, content.paletteAlpha.data(),
                 static_cast<int>(content.paletteAlpha.size()), nullptr);
  }
  png_write_info(png, info);
  // Needs a height of at least 1 and equally long rows; 2 bytes for one row of three 4-bit pixels
  // give 2.
  std::size_t rowBytes = content.samples.size() / content.height;
  for (int y = 0; y < content.height; ++y) {
    png_write_row(png, content.samples.data() + y * rowBytes);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace kit_test
