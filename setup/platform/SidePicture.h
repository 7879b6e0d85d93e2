#pragma once

#include <QImage>
#include <QString>

// The picture beside the wizard's pages, chosen by the file's extension: .jpg/.jpeg through
// libjpeg, .bmp and .ico through Qt, .emf and .wmf as metafiles. Every other extension raises
// ESetupError naming the file, as does a file that cannot be read or decoded.
QImage LoadSidePicture(const QString& path);

// The picture that shows when the setup data names none.
QImage BuiltInSidePicture();
