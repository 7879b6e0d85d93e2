#include "platform/WindowsMetafile.h"

#include <QPainter>
#include <QPicture>
#include <cmath>

#include "platform/MetafilePicture.h"
#include "platform/WmfPlayer.h"
#include "platform/WmfRecords.h"

namespace {

// The part of the logical plane the picture shows: the placeable header's bounds; else the
// window the records set first; else whatever the records draw, found by playing them once.
QRectF Frame(QByteArrayView data, const WmfHeader& header) {
  if (header.placeableBounds && header.placeableBounds->width() != 0 &&
      header.placeableBounds->height() != 0) {
    return QRectF(*header.placeableBounds);
  }
  QPointF origin;
  QSizeF extent(0, 0);
  bool found = false;
  ForEachWmfRecord(data, header, [&](const WmfRecord& record) {
    if (found) return;
    if (record.Function() == wmf::kSetWindowOrg) origin = record.Point(0);
    if (record.Function() == wmf::kSetWindowExt) {
      extent = QSizeF(record.Short(1), record.Short(0));
      found = true;
    }
  });
  if (extent.width() != 0 && extent.height() != 0) return QRectF(origin, extent);
  QPicture drawn;
  QPainter painter(&drawn);
  // Played unscaled, over a target as large as the coordinates reach, so nothing is cut off.
  const QRectF everything(-32768, -32768, 65536, 65536);
  WmfPlayer player(painter, everything, everything, header.objectCount);
  ForEachWmfRecord(data, header, [&player](const WmfRecord& record) { player.Play(record); });
  painter.end();
  return QRectF(drawn.boundingRect());
}

}  // namespace

QImage DrawWindowsMetafile(QByteArrayView data, const QString& sourceName) {
  QString reason;
  const std::optional<WmfHeader> header = ReadWmfHeader(data, &reason);
  if (!header) RefuseMetafile(sourceName, reason);
  const QRectF frame = Frame(data, *header);
  const QSize size = MetafilePictureSize(QSizeF(std::abs(frame.width()), std::abs(frame.height())));
  if (size.isEmpty())
    RefuseMetafile(sourceName, QStringLiteral("the Windows metafile draws no picture"));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) RefuseMetafile(sourceName, QStringLiteral("there is not enough memory"));
  image.fill(Qt::transparent);
  QPainter painter(&image);
  WmfPlayer player(painter, frame, QRectF(QPointF(0, 0), QSizeF(size)), header->objectCount);
  ForEachWmfRecord(data, *header, [&player](const WmfRecord& record) { player.Play(record); });
  painter.end();
  return image;
}
