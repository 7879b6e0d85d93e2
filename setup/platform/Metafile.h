#pragma once
// Windows metafiles as pictures: enhanced metafiles through libemf2svg, the older Windows
// metafiles through libwmf; both become SVG, which Qt SVG draws.

#include <QByteArrayView>
#include <QImage>
#include <QString>

enum class MetafileKind { Enhanced, Windows };

// The picture's longer side in pixels; the shorter follows the metafile's own proportions. The
// wizard stretches the result like any other picture.
inline constexpr int kMetafileLongSide = 600;

// Draws the metafile into an ARGB picture on a transparent background. Raises ESetupError naming
// `sourceName` when the library refuses the data or draws nothing Qt SVG can show.
QImage DecodeMetafile(QByteArrayView data, MetafileKind kind, const QString& sourceName);
