#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "DescriptionFile.h"
#include "core/SetupError.h"

// Any text as the description file: it is either refused with ESetupError or names a component
// and one package file in the description file's own folder. Seeds: corpus/description_file.
namespace {

QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static QTemporaryDir scratch;
  if (!scratch.isValid()) std::abort();
  folder = &scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = folder->filePath(QStringLiteral("Vornik.ini"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();
  try {
    const Description description = ReadDescription(path);
    if (description.component.isEmpty() || description.displayName.isEmpty()) std::abort();
    const QFileInfo package(description.packagePath);
    if (package.absolutePath() != QDir(folder->path()).absolutePath()) std::abort();
    if (package.fileName().isEmpty() || package.fileName() == u"." || package.fileName() == u"..")
      std::abort();
  } catch (const ESetupError&) {
  }
  return 0;
}
