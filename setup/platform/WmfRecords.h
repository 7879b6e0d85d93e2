#pragma once
// The record layer of a Windows metafile: the optional placeable header, the standard header and
// the chain of records, every size checked against the data before anything is read from it.

#include <QByteArrayView>
#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <optional>

#include "platform/Metafile.h"

// A side picture needs a few hundred objects; a header declaring more is refused (the records are
// capped at kMetafileMostRecords).
inline constexpr int kWmfMostObjects = 4096;

namespace wmf {

// Record functions: the high byte of each is the size of its fixed parameters.
enum Function : std::uint16_t {
  kSaveDc = 0x001E,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDeleteObject = 0x01F0,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kCreateDibPatternBrush = 0x0142,
  kCreateRegion = 0x06FF,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

}  // namespace wmf

struct WmfHeader {
  std::optional<QRect> placeableBounds;  // logical units, from the placeable header
  int objectCount = 0;
  qsizetype firstRecord = 0;  // byte offset of the first record
};

// One record: its function number and its parameter words, all inside the data.
class WmfRecord {
 public:
  WmfRecord(std::uint16_t function, QByteArrayView parameters)
      : function_(function), parameters_(parameters) {}

  std::uint16_t Function() const { return function_; }
  qsizetype WordCount() const { return parameters_.size() / 2; }
  bool Has(qsizetype words) const { return WordCount() >= words; }
  // Reads past the parameters give 0; callers check Has() where a missing value matters.
  std::uint16_t Word(qsizetype index) const {
    if (index < 0 || index >= WordCount()) return 0;
    return qFromLittleEndian<std::uint16_t>(parameters_.data() + 2 * index);
  }
  std::int16_t Short(qsizetype index) const { return static_cast<std::int16_t>(Word(index)); }
  std::uint32_t Long(qsizetype index) const {
    return Word(index) | (static_cast<std::uint32_t>(Word(index + 1)) << 16);
  }
  // A colour as the records store it: 0x00BBGGRR.
  QColor Colour(qsizetype index) const {
    const std::uint32_t value = Long(index);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  }
  // (y, x) at `index`, as most records store a point.
  QPointF Point(qsizetype index) const { return QPointF(Short(index + 1), Short(index)); }
  // (bottom, right, top, left) at `index`.
  QRectF Rect(qsizetype index) const {
    return QRectF(QPointF(Short(index + 3), Short(index + 2)),
                  QPointF(Short(index + 1), Short(index)))
        .normalized();
  }
  // The bytes from word `index` on; empty when the record is shorter.
  QByteArrayView BytesFrom(qsizetype index) const {
    if (index < 0 || index >= WordCount()) return {};
    return parameters_.sliced(2 * index);
  }

 private:
  std::uint16_t function_;
  QByteArrayView parameters_;
};

// Reads the headers and walks the whole record chain once: every record lies inside the data, is
// at least its own three-word head, and the chain ends with the end record. nullopt and the
// reason otherwise.
std::optional<WmfHeader> ReadWmfHeader(QByteArrayView data, QString* reason);

// Calls `visit` with every record before the end record; only for data ReadWmfHeader accepted.
template <typename Visit>
void ForEachWmfRecord(QByteArrayView data, const WmfHeader& header, Visit&& visit) {
  qsizetype at = header.firstRecord;
  while (data.size() - at >= 6) {
    const std::uint64_t bytes =
        std::uint64_t{qFromLittleEndian<std::uint32_t>(data.data() + at)} * 2;
    const auto function = qFromLittleEndian<std::uint16_t>(data.data() + at + 4);
    if (function == 0 || bytes < 6 || bytes > static_cast<std::uint64_t>(data.size() - at)) return;
    visit(WmfRecord(function, data.sliced(at + 6, static_cast<qsizetype>(bytes) - 6)));
    at += static_cast<qsizetype>(bytes);
  }
}
