/*
 * Turns an uncompressed device-independent bitmap into a QImage with its top row first. The header
 * fields are checked first, then the colour table and pixel rows are measured against the bytes
 * given, and only after that is the image allocated and filled row by row. Anything refused gives
 * a null image, in which case bottomUp may not have been written.
 */
#include "platform/WmfBitmap.h"

#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

// Checks no bounds: the caller must know that four bytes exist at `at`.
std::uint32_t Read32(QByteArrayView bytes, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(bytes.data() + at);
}

std::uint16_t Read16(QByteArrayView bytes, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(bytes.data() + at);
}

QRgb FromFiveBits(std::uint16_t pixel) {
  // Repeating the top three bits at the bottom spreads 0..31 over the full 0..255: 31 becomes 248
  // | 7 = 255, and 16 becomes 128 | 4 = 132.
  const auto widen = [](int five) { return (five << 3) | (five >> 2); };
  return qRgb(widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
}

}  // namespace

QImage DecodeWmfBitmap(QByteArrayView bytes, bool* bottomUp) {
  if (bytes.size() < kInfoHeaderSize) return {};
  const std::uint32_t headerSize = Read32(bytes, 0);
  const auto width = static_cast<std::int32_t>(Read32(bytes, 4));
  const auto signedHeight = static_cast<std::int32_t>(Read32(bytes, 8));
  const int bits = Read16(bytes, 14);
  // A negative height marks rows stored top row first. INT32_MIN is refused because its positive
  // counterpart does not fit the int an image height needs.
  if (headerSize < kInfoHeaderSize || headerSize > bytes.size() ||
      Read32(bytes, 16) != kUncompressed || width <= 0 || signedHeight == 0 ||
      signedHeight == INT32_MIN) {
    return {};
  }
  const bool topDown = signedHeight < 0;
  *bottomUp = !topDown;
  const std::int64_t height = topDown ? -std::int64_t{signedHeight} : signedHeight;
  if (std::int64_t{width} * height > kWmfMostBitmapPixels) return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};

  QList<QRgb> palette;
  qsizetype at = headerSize;
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    const std::uint32_t used = Read32(bytes, 32);
    // Zero stands for a full table. At 4 bits a pixel, 0 reads 16 entries and 10 reads 10; the
    // rest are filled with black below, so that every pixel value has a colour.
    const std::uint32_t entries = used == 0 || used > most ? most : used;
    if (bytes.size() - at < qsizetype{entries} * 4) return {};
    for (std::uint32_t i = 0; i < entries; ++i, at += 4) {
      const auto* quad = reinterpret_cast<const unsigned char*>(bytes.data() + at);
      palette.append(qRgb(quad[2], quad[1], quad[0]));
    }
    palette.resize(most, qRgb(0, 0, 0));
  }
  // Rows are padded to whole 32-bit words: 10 pixels of 24 bits make 240 bits, (240 + 31) / 32 = 8
  // words, 32 bytes.
  const qsizetype rowBytes = (std::int64_t{width} * bits + 31) / 32 * 4;
  if ((bytes.size() - at) / rowBytes < height) return {};

  // Indexed pictures stay indexed, so that memory follows the bytes of the record.
  const QImage::Format format = bits == 1    ? QImage::Format_Mono
                                : bits <= 8  ? QImage::Format_Indexed8
                                : bits == 24 ? QImage::Format_RGB888
                                             : QImage::Format_RGB32;
  QImage image(width, static_cast<int>(height), format);
  if (image.isNull()) return {};
  if (bits <= 8) image.setColorTable(palette);
  for (int y = 0; y < image.height(); ++y) {
    const auto* source = reinterpret_cast<const unsigned char*>(bytes.data() + at + rowBytes * y);
    uchar* target = image.scanLine(topDown ? y : image.height() - 1 - y);
    switch (bits) {
      case 1:
        std::memcpy(target, source, static_cast<std::size_t>((width + 7) / 8));
        break;
      case 4:
        // The left pixel of each pair sits in the high four bits; Indexed8 wants one byte per
        // index.
        for (int x = 0; x < width; ++x)
          target[x] = (x % 2 == 0 ? source[x / 2] >> 4 : source[x / 2]) & 0x0F;
        break;
      case 8:
        std::memcpy(target, source, static_cast<std::size_t>(width));
        break;
      case 16: {
        auto* pixels = reinterpret_cast<QRgb*>(target);
        for (int x = 0; x < width; ++x)
          pixels[x] = FromFiveBits(qFromLittleEndian<std::uint16_t>(source + 2 * x));
        break;
      }
      case 24:
        for (int x = 0; x < width; ++x) {
          target[3 * x] = source[3 * x + 2];
          target[3 * x + 1] = source[3 * x + 1];
          target[3 * x + 2] = source[3 * x];
        }
        break;
      default: {
        // The fourth source byte is ignored; qRgb makes the pixel opaque.
        auto* pixels = reinterpret_cast<QRgb*>(target);
        for (int x = 0; x < width; ++x)
          pixels[x] = qRgb(source[4 * x + 2], source[4 * x + 1], source[4 * x]);
        break;
      }
    }
  }
  return image;
}
