#pragma once
// Windows metafiles (.wmf), played record by record on a QPainter by a player of our own, so that
// every colour is the file's own and a picture without text needs no font.

#include <QByteArrayView>
#include <QImage>
#include <QString>

// The picture on a transparent background, sized as DecodeMetafile says. Raises ESetupError
// naming `sourceName` when the data is damaged, too large for a picture, or draws nothing.
QImage DrawWindowsMetafile(QByteArrayView data, const QString& sourceName);
