/*
 * Writes canvases as keyed RGB, RGBA or palette PNG files and reads PNG files back into canvases.
 * The three writers check and repack the pixels into rows of bytes, then hand them to one shared
 * function that does all the libpng work; reading is a single function of its own. Both libpng
 * users give the library a message buffer on their own stack, and an error jumps back into them,
 * where the libpng structs are freed and the message leaves as a PngError.
 */
#include "png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), &std::fclose);
  // A unique_ptr skips its deleter when it holds null, so throwing here never passes a null file
  // to fclose.
  if (!file) throw PngError("cannot open " + path);
  return file;
}

// libpng reports errors by a long jump back to the caller's setjmp; the message is kept here.
// Every C++ object of a function that calls setjmp is made before it, so the jump skips none.
struct PngFailure {
  char message[200] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  // The error pointer is the PngFailure given when the struct was created, so it must live as long
  // as png does.
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  // Messages longer than 199 characters are cut; the copy is needed because the text is read only
  // after the jump.
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  // libpng does not expect its error handler to return, so control goes back to the setjmp in
  // Write or ReadPng, which then returns 1.
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// color_type is a libpng PNG_COLOR_TYPE_*; rows hold bytes in that layout.
void Write(const std::string& path, int width, int height, int color_type,
           const std::vector<std::vector<png_byte>>& rows,
           const std::vector<png_color>& palette = {}) {
  File file = Open(path, "wb");
  PngFailure failure;
  std::vector<png_bytep> pointers;
  // libpng takes non-const row pointers. They point into rows, which must stay unchanged until the
  // write is done.
  for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, &OnPngError, &OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both allocations, as info is also null when png is; the destroy call accepts a
  // null struct.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw PngError("out of memory writing " + path);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw PngError(path + ": " + failure.message);
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Only the palette layout passes colours here; the RGB and RGBA writers leave the default empty
  // palette.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // The file's deleter drops the result of fclose, so the last buffered bytes are flushed here,
  // where a failure can still be reported.
  if (std::fflush(file.get()) != 0) throw PngError("cannot write " + path);
}

}  // namespace

// The shifts keep the 5, 6 and 5 bits that RGB565 stores, so red and blue from 248 up with green
// up to 3 all match: 254, 1, 254 gives 31, 0, 31. Alpha plays no part.
bool ReducesToKey(Rgba c) {
  return (c.r >> 3) == 31 && (c.g >> 2) == 0 && (c.b >> 3) == 31;
}

void WriteKeyedPng(const std::string& path, const Canvas& image, Rgba key) {
  std::vector<std::vector<png_byte>> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      Rgba c = image.At(x, y);
      // Transparent pixels are replaced before the key test, so the key may itself reduce to the
      // display's key. As the whole canvas is checked before Write opens the file, a rejected
      // canvas leaves an existing file as it was.
      if (c.a == 0) {
        c = key;
      } else if (c.a != 255) {
        throw PngError(path + ": partly transparent pixel at " + std::to_string(x) + "," +
                       std::to_string(y));
      } else if (ReducesToKey(c)) {
        throw PngError(path + ": opaque pixel at " + std::to_string(x) + "," + std::to_string(y) +
                       " would be taken for the colour key");
      }
      rows[y].insert(rows[y].end(), {c.r, c.g, c.b});
    }
  Write(path, image.width(), image.height(), PNG_COLOR_TYPE_RGB, rows);
}

void WriteRgbaPng(const std::string& path, const Canvas& image) {
  std::vector<std::vector<png_byte>> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba c = image.At(x, y);
      rows[y].insert(rows[y].end(), {c.r, c.g, c.b, c.a});
    }
  Write(path, image.width(), image.height(), PNG_COLOR_TYPE_RGBA, rows);
}

void WriteIndexedPng(const std::string& path, const Canvas& image) {
  // Palette in order of the colours' values, so it does not depend on drawing order.
  std::map<std::tuple<int, int, int>, png_byte> index;
  // The first pass only collects the distinct colours; repeats are ignored by emplace. Alpha is
  // not part of the index, so the picture has to be opaque already.
  for (const Rgba& c : image.pixels()) index.emplace(std::tuple{c.r, c.g, c.b}, 0);
  // Must come before the numbering: slots are single bytes, so a 257th colour would wrap round to
  // slot 0.
  if (index.size() > 256) throw PngError(path + ": more than 256 colours");
  std::vector<png_color> palette;
  // The map runs in ascending order of red, then green, then blue, and slot refers into the map,
  // so each colour's number is its place in the palette.
  for (auto& [rgb, slot] : index) {
    slot = static_cast<png_byte>(palette.size());
    palette.push_back({static_cast<png_byte>(std::get<0>(rgb)),
                       static_cast<png_byte>(std::get<1>(rgb)),
                       static_cast<png_byte>(std::get<2>(rgb))});
  }
  std::vector<std::vector<png_byte>> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba c = image.At(x, y);
      rows[y].push_back(index.at({c.r, c.g, c.b}));
    }
  Write(path, image.width(), image.height(), PNG_COLOR_TYPE_PALETTE, rows, palette);
}

Canvas ReadPng(const std::string& path) {
  File file = Open(path, "rb");
  PngFailure failure;
  std::vector<png_byte> bytes;
  std::vector<png_bytep> rows;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, &OnPngError, &OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw PngError("out of memory reading " + path);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw PngError(path + ": " + failure.message);
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Together these four calls bring the file to four bytes per pixel: palettes and low-bit greys
  // are expanded, 16-bit channels cut to 8, grey spread to RGB, and alpha 255 added where the file
  // has none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Applies the requested conversions to info; it has to follow them and precede reading the
  // pixels.
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  bytes.resize(static_cast<std::size_t>(width) * height * 4);
  rows.resize(height);
  // Each row points into the one block at four bytes per pixel, so bytes must not be resized after
  // this.
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);

  // Made after the last libpng call, so no error jump can skip its destructor.
  Canvas image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte* p = rows[y] + x * 4;
      image.Set(x, y, {p[0], p[1], p[2], p[3]});
    }
  return image;
}
