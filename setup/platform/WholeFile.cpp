/*
 * Reads a file into memory in one go, turning a failed open into an ESetupError with Qt's reason.
 */
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>

#include "SetupError.h"

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ESetupError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  return file.readAll();
}
