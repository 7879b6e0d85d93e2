#pragma once
// Small metafiles written record by record: a header, a solid brush in the given colour, a
// rectangle filled with it, and the end record. Sizes are in pixels.

#include <QByteArray>
#include <QRgb>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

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

// The rectangle (10, 10)-(width - 10, height - 10) in an enhanced metafile of width x height;
// `reselections` more records select the brush again before it is drawn.
inline QByteArray EnhancedMetafile(QRgb fill, int width = 100, int height = 150,
                                   int reselections = 0) {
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
  for (int i = 0; i <= reselections; ++i) {
    for (std::uint32_t v : {37u, 12u, 1u}) Put32(bytes, v);
  }
  for (std::uint32_t v :
       {43u, 24u, 10u, 10u, std::uint32_t(width - 10), std::uint32_t(height - 10)}) {
    Put32(bytes, v);
  }
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(bytes, v);
  qToLittleEndian(static_cast<std::uint32_t>(bytes.size()), bytes.data() + 48);
  qToLittleEndian(static_cast<std::uint32_t>(5 + reselections), bytes.data() + 52);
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

// A Windows metafile written record by record: Record() appends one, Bytes() adds the end record
// and the headers. With `placeable`, the bounds are (0, 0)-(width, height) at 96 units an inch;
// without, the picture's frame comes from the window the records set.
class WmfBuilder {
 public:
  void Record(std::uint16_t function, std::initializer_list<std::uint16_t> words) {
    Record(function, std::vector<std::uint16_t>(words));
  }
  void Record(std::uint16_t function, const std::vector<std::uint16_t>& words) {
    Put32(records_, static_cast<std::uint32_t>(3 + words.size()));
    Put16(records_, function);
    for (std::uint16_t word : words) Put16(records_, word);
    largest_ = std::max<std::uint32_t>(largest_, static_cast<std::uint32_t>(3 + words.size()));
  }
  // A record's raw bytes after its head; `bytes` must be of even length.
  void RawRecord(std::uint16_t function, const QByteArray& bytes) {
    Put32(records_, static_cast<std::uint32_t>(3 + bytes.size() / 2));
    Put16(records_, function);
    records_.append(bytes);
    largest_ = std::max<std::uint32_t>(largest_, static_cast<std::uint32_t>(3 + bytes.size() / 2));
  }
  void Window(int width, int height) {
    Record(0x020B, {0, 0});
    Record(0x020C, {std::uint16_t(height), std::uint16_t(width)});
  }
  void SolidBrush(QRgb colour) {
    const std::uint32_t value = ColorRef(colour);
    Record(0x02FC, {0, std::uint16_t(value & 0xFFFF), std::uint16_t(value >> 16), 0});
  }
  void Pen(QRgb colour, int width, std::uint16_t style = 0) {
    const std::uint32_t value = ColorRef(colour);
    Record(0x02FA, {style, std::uint16_t(width), 0, std::uint16_t(value & 0xFFFF),
                    std::uint16_t(value >> 16)});
  }
  void Select(int object) { Record(0x012D, {std::uint16_t(object)}); }
  void Rectangle(int left, int top, int right, int bottom) {
    Record(0x041B,
           {std::uint16_t(bottom), std::uint16_t(right), std::uint16_t(top), std::uint16_t(left)});
  }

  QByteArray Bytes(bool placeable, int width, int height, int objects) const {
    QByteArray bytes;
    if (placeable) {
      Put32(bytes, 0x9AC6CDD7);
      for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(0), std::uint16_t(0),
                              std::uint16_t(width), std::uint16_t(height), std::uint16_t(96)}) {
        Put16(bytes, v);
      }
      Put32(bytes, 0);
      std::uint16_t checksum = 0;
      for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i);
      Put16(bytes, checksum);
    }
    const qsizetype words = (18 + records_.size() + 6) / 2;
    for (std::uint16_t v : {std::uint16_t(1), std::uint16_t(9), std::uint16_t(0x300)})
      Put16(bytes, v);
    Put32(bytes, static_cast<std::uint32_t>(words));
    Put16(bytes, std::uint16_t(objects));
    Put32(bytes, largest_);
    Put16(bytes, 0);
    bytes.append(records_);
    Put32(bytes, 3);
    Put16(bytes, 0);
    return bytes;
  }

 private:
  QByteArray records_;
  std::uint32_t largest_ = 3;
};

// A device-independent bitmap of `bits` a pixel, bottom row first, with `palette` for up to 8
// bits; `indices` (palette entries) or `colours` (for 24 and 32 bits) row by row from the top.
inline QByteArray Bitmap(int width, int height, int bits, const std::vector<QRgb>& palette,
                         const std::vector<std::uint32_t>& pixels) {
  QByteArray bytes;
  Put32(bytes, 40);
  Put32(bytes, static_cast<std::uint32_t>(width));
  Put32(bytes, static_cast<std::uint32_t>(height));
  Put16(bytes, 1);
  Put16(bytes, static_cast<std::uint16_t>(bits));
  for (std::uint32_t v : {0u, 0u, 0u, 0u, static_cast<std::uint32_t>(palette.size()), 0u})
    Put32(bytes, v);
  for (QRgb colour : palette) Put32(bytes, colour & 0xFFFFFF);  // blue, green, red, 0
  const int rowBytes = (width * bits + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = pixels[static_cast<std::size_t>(y * width + x)];
      const int bit = x * bits;
      if (bits < 8) {
        row[bit / 8] = static_cast<char>(row[bit / 8] | (value << (8 - bits - bit % 8)));
      } else {
        for (int b = 0; b < bits / 8; ++b)
          row[bit / 8 + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
      }
    }
    bytes.append(row);
  }
  return bytes;
}

// A point of a zigzag across a 600 x 600 picture (drawn at its own size): every edge crosses it
// from top to bottom, the costliest shape a point can add for the painter.
inline std::int16_t ZigzagX(int i) {
  return static_cast<std::int16_t>(i * 7919 % 600);
}
inline std::int16_t ZigzagY(int i) {
  return static_cast<std::int16_t>(i % 2 == 0 ? 10 : 590);
}

// An enhanced metafile of 600 x 600 pixels whose `polygons` filled polygons (16-bit points) have
// `points` zigzag points each, drawn with a black pen `penWidth` pixels wide, or with the null pen
// (filled only) for 0.
inline QByteArray EnhancedZigzags(int polygons, int points, int penWidth = 0) {
  QByteArray bytes = EnhancedMetafile(qRgb(30, 120, 60), 600, 600);
  bytes.chop(24 + 20);  // the rectangle and the end record
  if (penWidth > 0) {
    // A geometric solid pen (an extended pen: the library takes a plain pen's width as 1).
    for (std::uint32_t v :
         {95u, 52u, 2u, 0u, 0u, 0u, 0u, 0x10000u, std::uint32_t(penWidth), 0u, 0u, 0u, 0u}) {
      Put32(bytes, v);
    }
    for (std::uint32_t v : {37u, 12u, 2u}) Put32(bytes, v);
    qToLittleEndian(std::uint16_t{3}, bytes.data() + 56);  // handles: one more
  } else {
    for (std::uint32_t v : {37u, 12u, 0x80000008u}) Put32(bytes, v);  // the null pen
  }
  for (int p = 0; p < polygons; ++p) {
    for (std::uint32_t v :
         {86u, std::uint32_t(28 + 4 * points), 0u, 0u, 599u, 599u, std::uint32_t(points)}) {
      Put32(bytes, v);
    }
    for (int i = 0; i < points; ++i) {
      Put16(bytes, static_cast<std::uint16_t>(ZigzagX(i + p)));
      Put16(bytes, static_cast<std::uint16_t>(ZigzagY(i)));
    }
  }
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(bytes, v);
  qToLittleEndian(static_cast<std::uint32_t>(bytes.size()), bytes.data() + 48);
  qToLittleEndian(static_cast<std::uint32_t>(5 + (penWidth > 0) + polygons), bytes.data() + 52);
  return bytes;
}

// The same in a placeable Windows metafile: `polygons` polygon records of `points` points, with
// the default pen (one pixel) for a `penWidth` of 0.
inline QByteArray WindowsZigzags(int polygons, int points, int penWidth = 0) {
  WmfBuilder drawing;
  drawing.Window(600, 600);
  drawing.SolidBrush(qRgb(30, 120, 60));
  drawing.Select(0);
  if (penWidth > 0) {
    drawing.Pen(qRgb(0, 0, 0), penWidth);
    drawing.Select(1);
  }
  for (int p = 0; p < polygons; ++p) {
    std::vector<std::uint16_t> words{static_cast<std::uint16_t>(points)};
    for (int i = 0; i < points; ++i) {
      words.push_back(static_cast<std::uint16_t>(ZigzagX(i + p)));
      words.push_back(static_cast<std::uint16_t>(ZigzagY(i)));
    }
    drawing.Record(0x0324, words);
  }
  return drawing.Bytes(true, 600, 600, 2);
}

}  // namespace metafile_fixture
