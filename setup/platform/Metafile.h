#pragma once
// Windows metafiles as pictures: enhanced metafiles become SVG through libemf2svg, which Qt SVG
// draws; the older Windows metafiles are played straight on a QPainter (WindowsMetafile.h).

#include <QByteArrayView>
#include <QImage>
#include <QString>

enum class MetafileKind { Enhanced, Windows };

// The picture's longer side in pixels; the shorter follows the metafile's own proportions. The
// wizard stretches the result like any other picture.
inline constexpr int kMetafileLongSide = 600;

// A side picture needs a few thousand records; a metafile with more is refused, so that drawing
// one costs bounded time and memory.
inline constexpr int kMetafileMostRecords = 20000;

// Draws the metafile into an ARGB picture on a transparent background. Raises ESetupError naming
// `sourceName` when the data is damaged, has too many records, or draws nothing.
QImage DecodeMetafile(QByteArrayView data, MetafileKind kind, const QString& sourceName);
