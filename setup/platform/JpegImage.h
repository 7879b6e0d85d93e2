#pragma once
// Decoding JPEG pictures through libjpeg, scaled while decoding.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes a baseline or progressive JPEG (greyscale or colour). A picture larger than `shown` is
// scaled down while it decodes, by the smallest of libjpeg's eighths that still gives at least
// `shown` in both directions; an empty `shown` keeps the full size. Raises ESetupError naming
// `sourceName` when the data is not a JPEG the library can read, or when it would cost more than
// a picture may (too many pixels or scans, or too much decoder memory).
QImage DecodeJpeg(QByteArrayView data, const QString& sourceName, QSize shown = QSize());
