#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// Decodes a baseline or progressive JPEG (greyscale or colour). Raises ESetupError naming
// `sourceName` when the data is not a JPEG the library can read.
QImage DecodeJpeg(QByteArrayView data, const QString& sourceName);
