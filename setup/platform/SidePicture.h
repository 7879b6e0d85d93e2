#pragma once
// Loading the wizard's side picture from any of the formats a setup may name.

#include <QImage>
#include <QSize>
#include <QString>

// The area the wizard stretches its side picture over; a picture is never decoded much larger.
inline constexpr QSize kSidePictureShownSize(185, 301);

// Side pictures are a few hundred KB at most; a larger file is refused before it is decoded.
inline constexpr qint64 kMaxSidePictureBytes = 8LL * 1024 * 1024;

// BMP and ICO pictures are decoded at their full size; larger ones are refused from their header.
inline constexpr qint64 kMaxSidePicturePixels = 4096LL * 4096;

// The picture beside the wizard's pages, chosen by the file's extension: .jpg/.jpeg through
// libjpeg, .bmp and .ico through Qt, .emf and .wmf as metafiles. Every other extension raises
// ESetupError naming the file, as does a file that cannot be read or decoded, is not a regular
// file, or is larger than the caps above.
QImage LoadSidePicture(const QString& path);

// The picture that shows when the setup data names none.
QImage BuiltInSidePicture();
