/*
 * Loads the picture beside the wizard's pages, from a file or from the resource compiled in. The
 * lower-case extension alone picks the decoder, and it is checked before the file is opened, so an
 * unknown format costs no reading. The bytes are then read under a size cap and handed to the
 * decoder with the path in native form, which names the picture in error messages.
 */
#include "platform/SidePicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/SetupError.h"
#include "core/WholeFile.h"
#include "platform/JpegImage.h"
#include "platform/Metafile.h"

namespace {

ESetupError Unreadable(const QString& shown, const QString& reason) {
  return ESetupError(QStringLiteral("The picture \"%1\" could not be read: %2").arg(shown, reason));
}

// Qt decodes BMP and ICO at their full size, so the size the header declares is checked first.
QImage DecodeWithQt(const QByteArray& bytes, const QByteArray& format, const QString& shown) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Asks for the size without decoding the pixels. An invalid size means Qt could not tell it; the
  // check is then passed over and read() below decides.
  const QSize declared = reader.size();
  // The factors are widened before multiplying: in 32 bits 65536 x 65536 would wrap to 0 and pass.
  // Exactly 4096 x 4096 is still accepted.
  if (declared.isValid() &&
      qint64{declared.width()} * qint64{declared.height()} > kMaxSidePicturePixels) {
    throw Unreadable(shown, QStringLiteral("it declares %1 x %2 pixels, more than the %3 a picture "
                                           "may have")
                                .arg(declared.width())
                                .arg(declared.height())
                                .arg(kMaxSidePicturePixels));
  }
  QImage image = reader.read();
  if (image.isNull()) throw Unreadable(shown, reader.errorString());
  return image;
}

}  // namespace

QImage LoadSidePicture(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  const QString shown = QDir::toNativeSeparators(path);
  const bool jpeg = extension == u"jpg" || extension == u"jpeg";
  const bool qtPicture = extension == u"bmp" || extension == u"ico";
  const bool metafile = extension == u"emf" || extension == u"wmf";
  if (!jpeg && !qtPicture && !metafile) {
    throw ESetupError(
        QStringLiteral("The picture \"%1\" has an unknown picture format.").arg(shown));
  }
  const QByteArray bytes = ReadWholeFile(path, kMaxSidePictureBytes);
  if (jpeg) return DecodeJpeg(bytes, shown, kSidePictureShownSize);
  if (qtPicture) return DecodeWithQt(bytes, extension.toLatin1(), shown);
  const auto kind = extension == u"emf" ? MetafileKind::Enhanced : MetafileKind::Windows;
  return DecodeMetafile(bytes, kind, shown);
}

// The picture is compiled into the static library; its registration must be pulled in by hand.
static void RegisterBuiltInResources() {
  // The macro does not work inside a namespace, so this function stands outside the unnamed one.
  Q_INIT_RESOURCE(setup);
}

QImage BuiltInSidePicture() {
  RegisterBuiltInResources();
  QFile resource(QStringLiteral(":/setup/side.jpg"));
  if (!resource.open(QIODevice::ReadOnly))
    throw ESetupError(QStringLiteral("The built-in picture is missing."));
  return DecodeJpeg(resource.readAll(), resource.fileName(), kSidePictureShownSize);
}
