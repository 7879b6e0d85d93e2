/*
 * Turns PNG bytes held in memory into tightly packed RGBA pixels, and writes RGB565 pixels out as
 * an 8-bit RGB PNG file. Both directions drive libpng through small helpers that each set their
 * own jump target, so an error raised inside a helper's libpng calls comes back as false. The
 * public functions own the buffers, row pointers and libpng structs and release them after the
 * helper has returned, on success and failure alike. Decoding has to read the header first,
 * because the size found there decides the buffer the rows go into.
 */
#include "platform/os/files/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Larger pictures than this are refused rather than risk an allocation the size of the header's
// claim.
constexpr png_uint_32 kMaxSide = 8192;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // The offset never passes the size, so this subtraction cannot wrap, while adding count to the
  // offset could. With 100 bytes, offset 90 and count 16, 16 > 10 raises the error, and png_error
  // does not return to the copy.
  if (count > reader->size - reader->offset) png_error(png, "truncated");
  std::memcpy(into, reader->data + reader->offset, count);
  reader->offset += count;
}

// libpng reports through the console by default; the callers get a false instead.
void SilentWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler never returns. The 1 makes the helper's setjmp return
// non-zero, which takes its false path.
void ErrorJump(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// The setjmp steps live in functions of their own that own no C++ objects, so a jump back never
// skips a destructor or leaves a modified local indeterminate.
bool ReadHeaderAsRgba(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(png, info, width, height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Transparency kept in a separate chunk, for palette pictures too, becomes a real alpha channel
  // before the opaque filler is considered below.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
  png_set_interlace_handling(png);
  // Applies the transformations requested above to info, so they must all come before this call
  // and the row size must be asked for after it.
  png_read_update_info(png, info);
  // DecodePng spaces its rows width * 4 bytes apart, so any other row size would make libpng write
  // across row boundaries. A picture 10 wide must report 40.
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  // The jump target set in ReadHeaderAsRgba died when that function returned, so it has to be set
  // again here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

bool WriteRows(png_structp png, png_infop info, std::FILE* file, png_uint_32 width,
               png_uint_32 height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& out) {
  out = RgbaImage{};
  // The length test comes first so that the signature check has its 8 bytes. The check consumes
  // nothing: the reader still starts at offset 0.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, SilentWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // A header claiming more fails while it is being read, before the pixel buffer exists. The
  // largest accepted picture takes 8192 * 8192 * 4 bytes, 256 MiB.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  png_set_read_fn(png, &reader, ReadFromMemory);

  png_uint_32 width = 0, height = 0;
  bool ok = ReadHeaderAsRgba(png, info, &width, &height) && width > 0 && height > 0;
  RgbaImage image;
  if (ok) {
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
      rows[y] = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    ok = ReadRows(png, info, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) out = std::move(image);
  return ok;
}

bool WritePng(const std::string& path, const std::uint16_t* rgb565, int width, int height,
              int pitch) {
  // The pitch counts pixels, not bytes, since it is added to a 16-bit pointer below.
  if (rgb565 == nullptr || width <= 0 || height <= 0 || pitch < width) return false;
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    rows[y] = row;
    const std::uint16_t* source = rgb565 + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      unsigned r = source[x] >> 11, g = (source[x] >> 5) & 0x3F, b = source[x] & 0x1F;
      // Repeat the high bits into the low ones so that full intensity stays 255.
      row[3 * x] = static_cast<png_byte>((r << 3) | (r >> 2));
      // Green has six bits, so its shifts differ: 32 gives 128 | 2 = 130, while a red of 16 gives
      // 128 | 4 = 132.
      row[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, SilentWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && WriteRows(png, info, file, static_cast<png_uint_32>(width),
                                         static_cast<png_uint_32>(height), rows.data());
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // The file is closed first, whatever ok says. A failure to write out the last buffered bytes may
  // only show up here.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}
