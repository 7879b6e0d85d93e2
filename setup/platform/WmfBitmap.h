#pragma once
// The device-independent bitmaps inside Windows metafile records.

#include <QByteArrayView>
#include <QImage>

// Larger bitmaps are skipped: the picture they go into is a few hundred pixels wide.
inline constexpr qint64 kWmfMostBitmapPixels = 4096LL * 4096;

// An uncompressed bitmap (BITMAPINFOHEADER, 1, 4, 8, 16, 24 or 32 bits a pixel, colours given as
// RGB) with its colour table and pixels, all inside `bytes`, turned top row first. A null image
// for anything else. `bottomUp` tells whether the file stored the rows bottom row first, which is
// where the records count their source rows from.
QImage DecodeWmfBitmap(QByteArrayView bytes, bool* bottomUp);
