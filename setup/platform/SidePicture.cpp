#include "platform/SidePicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/SetupError.h"
#include "core/WholeFile.h"
#include "platform/JpegImage.h"
#include "platform/Metafile.h"

QImage LoadSidePicture(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  const QString shown = QDir::toNativeSeparators(path);
  if (extension == u"jpg" || extension == u"jpeg") return DecodeJpeg(ReadWholeFile(path), shown);
  if (extension == u"bmp" || extension == u"ico") {
    QImageReader reader(path, extension.toLatin1());
    QImage image = reader.read();
    if (image.isNull()) {
      throw ESetupError(QStringLiteral("The picture \"%1\" could not be read: %2")
                            .arg(shown, reader.errorString()));
    }
    return image;
  }
  if (extension == u"emf" || extension == u"wmf") {
    const auto kind = extension == u"emf" ? MetafileKind::Enhanced : MetafileKind::Windows;
    return DecodeMetafile(ReadWholeFile(path), kind, shown);
  }
  throw ESetupError(QStringLiteral("The picture \"%1\" has an unknown picture format.").arg(shown));
}

// The picture is compiled into the static library; its registration must be pulled in by hand.
static void RegisterBuiltInResources() {
  Q_INIT_RESOURCE(setup);
}

QImage BuiltInSidePicture() {
  RegisterBuiltInResources();
  QFile resource(QStringLiteral(":/setup/side.jpg"));
  if (!resource.open(QIODevice::ReadOnly))
    throw ESetupError(QStringLiteral("The built-in picture is missing."));
  return DecodeJpeg(resource.readAll(), resource.fileName());
}
