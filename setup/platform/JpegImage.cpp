#include "platform/JpegImage.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "core/SetupError.h"

namespace {

// Larger pictures are refused before anything of their size is allocated: a few hundred bytes of
// JPEG can declare a picture of gigabytes, and a progressive one is held whole while it decodes.
constexpr unsigned long kMaxPixels = 64ul * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void OnJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

extern "C" void OnJpegMessage(j_common_ptr) {}  // warnings are not the user's business

struct RawImage {
  unsigned char* pixels = nullptr;  // RGB, 3 bytes a pixel, malloc'ed
  unsigned width = 0;
  unsigned height = 0;
};

// Holds only trivially destructible objects between setjmp and longjmp, as C++ requires.
bool DecodeRaw(const unsigned char* data, unsigned long size, RawImage& out, char* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = OnJpegMessage;
  unsigned char* volatile pixels = nullptr;
  if (setjmp(errors.jump) != 0) {
    std::free(pixels);
    jpeg_destroy_decompress(&info);
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  const unsigned long declaredPixels =
      static_cast<unsigned long>(info.image_width) * info.image_height;
  if (declaredPixels == 0 || declaredPixels > kMaxPixels) {
    std::snprintf(message, JMSG_LENGTH_MAX,
                  "it declares %u x %u pixels, more than the %lu a picture may have",
                  info.image_width, info.image_height, kMaxPixels);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const unsigned long pixelCount =
      static_cast<unsigned long>(info.output_width) * info.output_height;
  if (info.output_components != 3 || pixelCount == 0 || pixelCount > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    std::strcpy(message, "unsupported picture size or colour layout");
    return false;
  }
  pixels = static_cast<unsigned char*>(std::malloc(pixelCount * 3));
  if (pixels == nullptr) {
    jpeg_destroy_decompress(&info);
    std::strcpy(message, "out of memory");
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  out.pixels = pixels;
  out.width = info.output_width;
  out.height = info.output_height;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage DecodeJpeg(QByteArrayView data, const QString& sourceName) {
  RawImage raw;
  char message[JMSG_LENGTH_MAX] = {};
  if (data.isEmpty() || !DecodeRaw(reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<unsigned long>(data.size()), raw, message)) {
    throw ESetupError(QStringLiteral("The picture \"%1\" could not be read: %2")
                          .arg(sourceName, data.isEmpty() ? QStringLiteral("the file is empty")
                                                          : QString::fromLocal8Bit(message)));
  }
  QImage image(static_cast<int>(raw.width), static_cast<int>(raw.height), QImage::Format_RGB888);
  for (unsigned y = 0; y < raw.height; ++y) {
    std::memcpy(image.scanLine(static_cast<int>(y)), raw.pixels + std::size_t{y} * raw.width * 3,
                std::size_t{raw.width} * 3);
  }
  std::free(raw.pixels);
  return image;
}
