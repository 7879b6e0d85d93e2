/*
 * Checks a Windows metafile before anything is drawn from it: first the headers, then one walk
 * along the record chain that holds each size against the data and adds up records and points
 * against their caps. The walk keeps no records; it yields a WmfHeader whose firstRecord is where
 * ForEachWmfRecord starts its own walks. A refusal fills the reason and returns nullopt. Sizes are
 * stored in 16-bit words and doubled here to get bytes.
 */
#include "platform/WmfRecords.h"

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;

// Neither reader checks bounds; the caller makes sure beforehand that the bytes exist.
std::uint16_t Read16(QByteArrayView data, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(data.data() + at);
}

std::uint32_t Read32(QByteArrayView data, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(data.data() + at);
}

std::optional<WmfHeader> Refused(QString* reason, const QString& why) {
  *reason = why;
  return std::nullopt;
}

// The points a record draws, as it declares them (the player draws none of a record that holds
// fewer): a line's end, a polygon's or a polyline's points, every polygon's of a poly-polygon.
qint64 PointsOf(QByteArrayView parameters, std::uint16_t function) {
  const WmfRecord record(function, parameters);
  switch (function) {
    case wmf::kLineTo:
      return 1;
    case wmf::kPolygon:
    case wmf::kPolyline:
      return record.Word(0);
    case wmf::kPolyPolygon: {
      qint64 points = 0;
      // Has(2 + p) means that word 1 + p exists, so a large declared shape count ends with the
      // record. The words 2, 4, 3 give 4 + 3 = 7 points.
      for (int p = 0; p < record.Word(0) && record.Has(2 + p); ++p) points += record.Word(1 + p);
      return points;
    }
    default:
      return 0;
  }
}

}  // namespace

std::optional<WmfHeader> ReadWmfHeader(QByteArrayView data, QString* reason) {
  const QString notShown = QStringLiteral("it is not a Windows metafile that can be shown");
  WmfHeader header;
  qsizetype at = 0;
  if (data.size() >= 4 && Read32(data, 0) == kPlaceableKey) {
    if (data.size() < kPlaceableSize) return Refused(reason, notShown);
    // Coordinates are signed: 0xFFF6 is -10.
    const auto coordinate = [&data](qsizetype offset) {
      return static_cast<std::int16_t>(Read16(data, offset));
    };
    const int left = coordinate(6);
    const int top = coordinate(8);
    const int right = coordinate(10);
    const int bottom = coordinate(12);
    // Built from a size because QRect's two-corner form counts both corners and would be one unit
    // larger. Swapped edges stay as a negative width or height.
    header.placeableBounds = QRect(QPoint(left, top), QSize(right - left, bottom - top));
    at = kPlaceableSize;
  }
  if (data.size() - at < kHeaderSize) return Refused(reason, notShown);
  const std::uint16_t type = Read16(data, at);
  const std::uint16_t version = Read16(data, at + 4);
  // The header gives its own size in words, so 9 stands for the 18 bytes.
  if ((type != 1 && type != 2) || Read16(data, at + 2) * 2 != kHeaderSize ||
      (version != 0x100 && version != 0x300)) {
    return Refused(reason, notShown);
  }
  // The largest record the header declares is only checked, never allocated: each record is read
  // in place from the data.
  const std::uint64_t largestRecordBytes = std::uint64_t{Read32(data, at + 12)} * 2;
  if (largestRecordBytes > static_cast<std::uint64_t>(data.size() - at)) {
    return Refused(reason, QStringLiteral("its header declares a record larger than the file"));
  }
  header.objectCount = Read16(data, at + 10);
  if (header.objectCount > kWmfMostObjects) {
    return Refused(reason, QStringLiteral("its header declares %1 objects, more than the %2 a "
                                          "picture may have")
                               .arg(header.objectCount)
                               .arg(kWmfMostObjects));
  }
  header.firstRecord = at + kHeaderSize;

  qsizetype records = 0;
  qint64 points = 0;
  for (at = header.firstRecord; data.size() - at >= 6;) {
    // Widened before doubling: in 32 bits, 0x80000003 words would wrap round to 6 bytes and pass
    // the check below.
    const std::uint64_t bytes = std::uint64_t{Read32(data, at)} * 2;
    if (bytes < 6 || bytes > static_cast<std::uint64_t>(data.size() - at))
      return Refused(reason, notShown);
    // Function 0 ends the chain and is the one way to succeed; bytes after it are ignored.
    if (Read16(data, at + 4) == 0) return header;
    if (++records > kMetafileMostRecords) {
      return Refused(reason, QStringLiteral("it has more than %1 records, more than a picture "
                                            "needs")
                                 .arg(kMetafileMostRecords));
    }
    points +=
        PointsOf(data.sliced(at + 6, static_cast<qsizetype>(bytes) - 6), Read16(data, at + 4));
    if (points > kMetafileMostPoints) {
      return Refused(reason, QStringLiteral("it draws more than %1 points, more than a picture "
                                            "needs")
                                 .arg(kMetafileMostPoints));
    }
    at += static_cast<qsizetype>(bytes);
  }
  // The data ran out before an end record.
  return Refused(reason, notShown);
}
