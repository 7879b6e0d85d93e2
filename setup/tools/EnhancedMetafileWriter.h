#pragma once
// Writes a small enhanced metafile of filled rectangles, record by record: the header, the null
// pen, for each rectangle a solid brush created, selected and deleted around it, and the end
// record.

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <QtEndian>
#include <cstdint>
#include <utility>
#include <vector>

inline QByteArray EnhancedMetafileOf(QSize size, const std::vector<std::pair<QRect, QRgb>>& fills) {
  QByteArray bytes;
  const auto put = [&bytes](std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t value : values) {
      char raw[4];
      qToLittleEndian(value, raw);
      bytes.append(raw, 4);
    }
  };
  const auto w = static_cast<std::uint32_t>(size.width());
  const auto h = static_cast<std::uint32_t>(size.height());
  // Header: bounds in pixels, frame in hundredths of a millimetre at 96 pixels an inch, " EMF",
  // version, total size and record count (filled in below), two handles, a 1024x768 reference
  // device of 271x203 mm.
  put({1,          88,      0, 0, w - 1, h - 1, 0, 0, w * 2646 / 100, h * 2646 / 100,
       0x464D4520, 0x10000, 0, 0, 2,     0,     0, 0, 1024,           768,
       271,        203});
  put({37, 12, 0x80000008});  // the stock null pen: no outlines
  for (const auto& [rect, colour] : fills) {
    const std::uint32_t colourRef =
        static_cast<std::uint32_t>(qRed(colour)) | (qGreen(colour) << 8) | (qBlue(colour) << 16);
    put({39, 24, 1, 0, colourRef, 0});  // create brush 1
    put({37, 12, 1});                   // select it
    put({43, 24, std::uint32_t(rect.left()), std::uint32_t(rect.top()),
         std::uint32_t(rect.right() + 1), std::uint32_t(rect.bottom() + 1)});  // rectangle
    put({40, 12, 1});                                                          // delete it
  }
  put({14, 20, 0, 16, 20});  // end
  qToLittleEndian(static_cast<std::uint32_t>(bytes.size()), bytes.data() + 48);
  qToLittleEndian(static_cast<std::uint32_t>(3 + 4 * fills.size()), bytes.data() + 52);
  return bytes;
}
