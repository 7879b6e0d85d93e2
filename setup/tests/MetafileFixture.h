#pragma once
// Small metafiles written record by record: a header, a solid brush in the given colour, a
// rectangle filled with it, and the end record. Sizes are in pixels.

#include <QByteArray>
#include <QRgb>
#include <QtEndian>
#include <cstdint>

namespace metafile_fixture {

inline void Put16(QByteArray& bytes, std::uint16_t value) {
  char raw[2];
  qToLittleEndian(value, raw);
  bytes.append(raw, 2);
}

inline void Put32(QByteArray& bytes, std::uint32_t value) {
  char raw[4];
  qToLittleEndian(value, raw);
  bytes.append(raw, 4);
}

// The colour as the metafiles store it: 0x00BBGGRR.
inline std::uint32_t ColorRef(QRgb colour) {
  return static_cast<std::uint32_t>(qRed(colour)) | (qGreen(colour) << 8) | (qBlue(colour) << 16);
}

// The rectangle (10, 10)-(width - 10, height - 10) in an enhanced metafile of width x height.
inline QByteArray EnhancedMetafile(QRgb fill, int width = 100, int height = 150) {
  QByteArray bytes;
  Put32(bytes, 1);   // header record
  Put32(bytes, 88);  // its size
  for (std::uint32_t v : {0u, 0u, std::uint32_t(width - 1), std::uint32_t(height - 1)}) {
    Put32(bytes, v);  // bounds, device pixels, inclusive
  }
  // The frame in hundredths of a millimetre at 96 pixels an inch.
  for (std::uint32_t v :
       {0u, 0u, std::uint32_t(width * 2646 / 100), std::uint32_t(height * 2646 / 100)}) {
    Put32(bytes, v);
  }
  Put32(bytes, 0x464D4520);  // " EMF"
  Put32(bytes, 0x10000);
  Put32(bytes, 0);  // total size, filled in below
  Put32(bytes, 0);  // record count, filled in below
  Put16(bytes, 2);  // handles: the reserved one and the brush
  Put16(bytes, 0);
  for (std::uint32_t v : {0u, 0u, 0u, 1024u, 768u, 271u, 203u}) Put32(bytes, v);
  // Create the solid brush 1, select it, draw the rectangle, end.
  for (std::uint32_t v : {39u, 24u, 1u, 0u, ColorRef(fill), 0u}) Put32(bytes, v);
  for (std::uint32_t v : {37u, 12u, 1u}) Put32(bytes, v);
  for (std::uint32_t v :
       {43u, 24u, 10u, 10u, std::uint32_t(width - 10), std::uint32_t(height - 10)}) {
    Put32(bytes, v);
  }
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(bytes, v);
  qToLittleEndian(static_cast<std::uint32_t>(bytes.size()), bytes.data() + 48);
  qToLittleEndian(std::uint32_t{5}, bytes.data() + 52);
  return bytes;
}

// A placeable Windows metafile of width x height at 96 units an inch whose one rectangle covers
// it all.
inline QByteArray WindowsMetafile(QRgb fill, int width = 100, int height = 150) {
  QByteArray bytes;
  Put32(bytes, 0x9AC6CDD7);  // placeable header
  for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(0), std::uint16_t(0),
                          std::uint16_t(width), std::uint16_t(height), std::uint16_t(96)}) {
    Put16(bytes, v);
  }
  Put32(bytes, 0);
  std::uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i)
    checksum ^= qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i);
  Put16(bytes, checksum);
  const qsizetype start = bytes.size();
  // Header: in memory, 9 words, version 3, size in words (below), one object, largest record 7.
  for (std::uint16_t v : {std::uint16_t(1), std::uint16_t(9), std::uint16_t(0x300)})
    Put16(bytes, v);
  Put32(bytes, 0);
  Put16(bytes, 1);
  Put32(bytes, 7);
  Put16(bytes, 0);
  const auto record = [&bytes](std::uint16_t function, std::initializer_list<std::uint16_t> words) {
    Put32(bytes, static_cast<std::uint32_t>(3 + words.size()));
    Put16(bytes, function);
    for (std::uint16_t word : words) Put16(bytes, word);
  };
  record(0x020B, {0, 0});                                         // window origin (y, x)
  record(0x020C, {std::uint16_t(height), std::uint16_t(width)});  // window extent (y, x)
  const std::uint32_t colour = ColorRef(fill);
  record(0x02FC, {0, std::uint16_t(colour & 0xFFFF), std::uint16_t(colour >> 16), 0});  // brush
  record(0x012D, {0});                                                  // select object 0
  record(0x041B, {std::uint16_t(height), std::uint16_t(width), 0, 0});  // rectangle
  record(0x0000, {});                                                   // end
  qToLittleEndian(static_cast<std::uint32_t>((bytes.size() - start) / 2), bytes.data() + start + 6);
  return bytes;
}

}  // namespace metafile_fixture
