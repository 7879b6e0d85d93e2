#include "platform/Metafile.h"

#include <emf2svg.h>

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/SetupError.h"
#include "platform/AliasedPicture.h"
#include "platform/MetafilePicture.h"
#include "platform/WindowsMetafile.h"

void RefuseMetafile(const QString& sourceName, const QString& reason) {
  throw ESetupError(
      QStringLiteral("The picture \"%1\" could not be read: %2").arg(sourceName, reason));
}

QSize MetafilePictureSize(QSizeF own) {
  if (!std::isfinite(own.width()) || !std::isfinite(own.height()) || own.width() <= 0 ||
      own.height() <= 0) {
    return {};
  }
  const double scale = kMetafileLongSide / std::max(own.width(), own.height());
  const auto side = [scale](double length) {
    return std::clamp(static_cast<int>(std::lround(length * scale)), 1, kMetafileLongSide);
  };
  return {side(own.width()), side(own.height())};
}

namespace {

std::uint32_t Read32(QByteArrayView data, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(data.data() + at);
}

// The records that draw points: their count and, for the poly-poly ones, the count of points in
// all comes after the bounds; the points follow, 8 bytes each or 4 in the 16-bit records.
struct PointRecord {
  std::uint32_t type;
  qsizetype countAt;
  qsizetype pointsAt;  // for the poly-poly records: after the counts of the shapes, at 32 + 4 * n
  qsizetype pointBytes;
  bool manyShapes;
};
constexpr PointRecord kPointRecords[] = {
    {2, 24, 28, 8, false},  {3, 24, 28, 8, false},  {4, 24, 28, 8, false},  {5, 24, 28, 8, false},
    {6, 24, 28, 8, false},  {7, 28, 32, 8, true},   {8, 28, 32, 8, true},   {56, 24, 28, 9, false},
    {85, 24, 28, 4, false}, {86, 24, 28, 4, false}, {87, 24, 28, 4, false}, {88, 24, 28, 4, false},
    {89, 24, 28, 4, false}, {90, 28, 32, 4, true},  {91, 28, 32, 4, true},  {92, 24, 28, 5, false},
};

// The points the record at `at` (of `size` bytes) draws; -1 when it declares more than it holds.
qint64 PointsOf(QByteArrayView data, qsizetype at, std::uint32_t type, std::uint32_t size) {
  for (const PointRecord& record : kPointRecords) {
    if (record.type != type) continue;
    if (size < record.pointsAt) return -1;
    const qint64 points = Read32(data, at + record.countAt);
    const qint64 shapes = record.manyShapes ? Read32(data, at + 24) : 0;
    // A poly-draw record's points are followed by one type byte each (the 9 and 5 above).
    if (record.pointsAt + 4 * shapes + record.pointBytes * points > size) return -1;
    return points;
  }
  return 0;
}

// libemf2svg trusts the record sizes it reads, so the record chain is walked here first: a header
// record with the signature, records that tile the data exactly, and the end record last. The
// count is capped as well, since the library's time and memory grow fast with the records, and so
// are the points the records draw; a record that declares more points than it holds is refused,
// as the library would read past it.
// Empty when the data is fit for the library, else the reason.
QString EnhancedFault(QByteArrayView data) {
  constexpr qsizetype kHeaderSize = 88;
  constexpr std::uint32_t kHeaderType = 1;
  constexpr std::uint32_t kEndType = 14;
  constexpr std::uint32_t kSignature = 0x464D4520;
  const QString notShown = QStringLiteral("it is not a enhanced metafile that can be shown");
  if (data.size() < kHeaderSize || data.size() > 0x7fffffff) return notShown;
  if (Read32(data, 0) != kHeaderType || Read32(data, 40) != kSignature) return notShown;
  qsizetype at = 0;
  qsizetype records = 0;
  qint64 points = 0;
  std::uint32_t type = 0;
  while (at < data.size()) {
    if (data.size() - at < 8) return notShown;
    if (++records > kMetafileMostRecords) {
      return QStringLiteral("it has more than %1 records, more than a picture needs")
          .arg(kMetafileMostRecords);
    }
    type = Read32(data, at);
    const std::uint32_t size = Read32(data, at + 4);
    if (size < 8 || size % 4 != 0 || size > static_cast<std::uint64_t>(data.size() - at)) {
      return notShown;
    }
    if (at == 0 && size < kHeaderSize) return notShown;
    if (type == kEndType && at + size != data.size()) return notShown;
    const qint64 drawn = PointsOf(data, at, type, size);
    if (drawn < 0) return notShown;
    points += drawn;
    if (points > kMetafileMostPoints) {
      return QStringLiteral("it draws more than %1 points, more than a picture needs")
          .arg(kMetafileMostPoints);
    }
    at += size;
  }
  return type == kEndType ? QString() : notShown;
}

QByteArray EnhancedToSvg(QByteArrayView data) {
  // The library takes a writable buffer; it gets a copy of its own.
  std::vector<char> contents(data.begin(), data.end());
  char emptyNamespace[] = "";
  generatorOptions options{};
  options.nameSpace = emptyNamespace;
  options.svgDelimiter = true;
  char* svg = nullptr;
  std::size_t length = 0;
  const int ok = emf2svg(contents.data(), contents.size(), &svg, &length, &options);
  QByteArray result =
      ok != 0 && svg != nullptr ? QByteArray(svg, static_cast<qsizetype>(length)) : QByteArray();
  std::free(svg);
  return result;
}

}  // namespace

QImage DecodeMetafile(QByteArrayView data, MetafileKind kind, const QString& sourceName) {
  if (kind == MetafileKind::Windows) return DrawWindowsMetafile(data, sourceName);
  const QString fault = EnhancedFault(data);
  if (!fault.isEmpty()) RefuseMetafile(sourceName, fault);
  const QByteArray svg = EnhancedToSvg(data);
  if (svg.isEmpty()) {
    RefuseMetafile(sourceName, QStringLiteral("it is not a enhanced metafile that can be shown"));
  }
  QSvgRenderer renderer(svg);
  const QSize size = renderer.isValid() ? MetafilePictureSize(renderer.viewBoxF().size()) : QSize();
  if (size.isEmpty())
    RefuseMetafile(sourceName, QStringLiteral("the enhanced metafile draws no picture"));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) RefuseMetafile(sourceName, QStringLiteral("there is not enough memory"));
  image.fill(Qt::transparent);
  AliasedPicture picture(image);
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}
