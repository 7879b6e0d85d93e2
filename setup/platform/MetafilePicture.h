#pragma once
// What both metafile players share: the refusal naming the file, and the picture's size.

#include <QSize>
#include <QSizeF>
#include <QString>

// Raises ESetupError: "The picture "<sourceName>" could not be read: <reason>".
[[noreturn]] void RefuseMetafile(const QString& sourceName, const QString& reason);

// The longer side becomes kMetafileLongSide, the shorter keeps the proportions of `own`. Empty
// when `own` has no area.
QSize MetafilePictureSize(QSizeF own);
