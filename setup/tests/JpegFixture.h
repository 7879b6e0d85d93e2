#pragma once
// JPEG pictures written by libjpeg itself, for the JPEG reader's tests and benchmarks.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QByteArray>
#include <cstdlib>

// What the picture shows: a smooth horizontal ramp (compresses to almost nothing), or a busy
// texture whose size grows with its pixels, as a photograph's does.
enum class JpegPattern { Ramp, Texture };

inline QByteArray EncodeJpeg(int width, int height, bool colour, bool progressive,
                             JpegPattern pattern = JpegPattern::Ramp) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = colour ? 3 : 1;
  info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  if (pattern == JpegPattern::Ramp) jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const int components = info.input_components;
  QByteArray row(width * components, '\0');
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int i = 0; i < width * components; ++i) {
      row[i] = static_cast<char>(pattern == JpegPattern::Ramp ? (i / components) * 255 / (width - 1)
                                                              : (i + y) * 7);
    }
    JSAMPROW line = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return result;
}

// The picture with its last scan (from its start of scan to the end of the picture) written
// `extra` more times: libjpeg reads the repeats as further, empty refinements.
inline QByteArray WithRepeatedLastScan(const QByteArray& jpeg, int extra) {
  const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA"));
  const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9"));
  if (lastScan < 0 || end < lastScan) qFatal("no scan");
  const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
  return jpeg.first(end) + scan.repeated(extra) + jpeg.sliced(end);
}
