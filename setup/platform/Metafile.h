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

// The points the records of a side picture may draw in all (polygons, lines, curves). Each costs up
// to 50 microseconds wherever it lies (an edge across the whole picture, outlined by a wide pen
// with round joins), so the whole picture takes under a second; a clip-art drawing needs far
// fewer. A metafile with more is refused.
inline constexpr qint64 kMetafileMostPoints = 16000;

// Draws the metafile into an ARGB picture on a transparent background, without antialiasing (the
// page stretches it anyway). Raises ESetupError naming `sourceName` when the data is damaged, has
// too many records or points, or draws nothing.
QImage DecodeMetafile(QByteArrayView data, MetafileKind kind, const QString& sourceName);
