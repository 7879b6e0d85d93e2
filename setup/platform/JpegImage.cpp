#include "platform/JpegImage.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "core/SetupError.h"

namespace {

// Larger pictures are refused before anything of their size is allocated: a few hundred bytes of
// JPEG can declare a picture of gigabytes.
constexpr unsigned long kMaxPixels = 64ul * 1024 * 1024;

// A progressive picture is held whole, as coefficients, while it decodes; beyond this libjpeg
// stops with an error instead of allocating.
constexpr long kMaxDecoderBytes = 96l * 1024 * 1024;

// Pictures have ten scans or so. Each scan costs a pass over the whole picture, however little
// data it holds, so thousands of empty scans would keep the setup busy for minutes.
constexpr int kMaxScans = 300;

// Scans of a large picture cost more each: the blocks decoded over all scans are bounded too, at
// about 300 passes over a picture of 2048 x 1536 (a few seconds).
constexpr unsigned long long kMaxDecodedBlocks = 32ull * 1024 * 1024;

struct ProgressGuard {
  jpeg_progress_mgr base;
  unsigned long long blocks = 0;
};

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info, const char* message) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(manager->message, JMSG_LENGTH_MAX, "%s", message);
  std::longjmp(manager->jump, 1);
}

extern "C" void OnJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  if (info->err->msg_code == JERR_NO_BACKING_STORE) {
    std::snprintf(manager->message, JMSG_LENGTH_MAX,
                  "decoding it needs more than the %ld MB a picture may use",
                  kMaxDecoderBytes / (1024 * 1024));
  } else {
    (*info->err->format_message)(info, manager->message);
  }
  std::longjmp(manager->jump, 1);
}

// libjpeg calls this before each row of blocks it reads and each row it puts out.
extern "C" void OnJpegProgress(j_common_ptr info) {
  const auto* decoding = reinterpret_cast<j_decompress_ptr>(info);
  char message[JMSG_LENGTH_MAX];
  if (decoding->input_scan_number > kMaxScans) {
    std::snprintf(message, sizeof message, "it has more than the %d scans a picture may have",
                  kMaxScans);
    Fail(info, message);
  }
  // A row is at most the largest sampling factor's number of block rows across the picture.
  auto* guard = reinterpret_cast<ProgressGuard*>(info->progress);
  guard->blocks += (decoding->image_width + 7ull) / 8 *
                   static_cast<unsigned>(std::max(decoding->max_v_samp_factor, 1));
  if (guard->blocks > kMaxDecodedBlocks) {
    std::snprintf(message, sizeof message,
                  "decoding its scans would take longer than a picture may take");
    Fail(info, message);
  }
}

// The smallest of libjpeg's scales (eighths) that still gives at least `shown`; the full size
// when `shown` is empty or the picture is smaller.
void ScaleToShownSize(jpeg_decompress_struct& info, QSize shown) {
  info.scale_denom = 8;
  for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
    if (shown.isEmpty()) continue;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= static_cast<unsigned>(shown.width()) &&
        info.output_height >= static_cast<unsigned>(shown.height())) {
      return;
    }
  }
}

extern "C" void OnJpegMessage(j_common_ptr) {}  // warnings are not the user's business

struct RawImage {
  unsigned char* pixels = nullptr;  // RGB, 3 bytes a pixel, malloc'ed
  unsigned width = 0;
  unsigned height = 0;
};

// Holds only trivially destructible objects between setjmp and longjmp, as C++ requires.
bool DecodeRaw(const unsigned char* data, unsigned long size, QSize shown, RawImage& out,
               char* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = OnJpegMessage;
  ProgressGuard progress{};
  progress.base.progress_monitor = OnJpegProgress;
  unsigned char* volatile pixels = nullptr;
  if (setjmp(errors.jump) != 0) {
    std::free(pixels);
    jpeg_destroy_decompress(&info);
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress.base;
  info.mem->max_memory_to_use = kMaxDecoderBytes;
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
  ScaleToShownSize(info, shown);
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

QImage DecodeJpeg(QByteArrayView data, const QString& sourceName, QSize shown) {
  RawImage raw;
  char message[JMSG_LENGTH_MAX] = {};
  if (data.isEmpty() || !DecodeRaw(reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<unsigned long>(data.size()), shown, raw, message)) {
    throw ESetupError(QStringLiteral("The picture \"%1\" could not be read: %2")
                          .arg(sourceName, data.isEmpty() ? QStringLiteral("the file is empty")
                                                          : QString::fromLocal8Bit(message)));
  }
  QImage image(static_cast<int>(raw.width), static_cast<int>(raw.height), QImage::Format_RGB888);
  if (image.isNull()) {
    std::free(raw.pixels);
    throw ESetupError(
        QStringLiteral("The picture \"%1\" could not be read: out of memory").arg(sourceName));
  }
  for (unsigned y = 0; y < raw.height; ++y) {
    std::memcpy(image.scanLine(static_cast<int>(y)), raw.pixels + std::size_t{y} * raw.width * 3,
                std::size_t{raw.width} * 3);
  }
  std::free(raw.pixels);
  return image;
}
