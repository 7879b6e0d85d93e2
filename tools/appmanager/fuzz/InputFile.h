#pragma once
// What the application manager's fuzz targets share: its readers take a path, so each input is
// written to a file in a scratch folder that lives, with a Qt application, for the whole run.

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The scratch folder; StartFuzzing makes it.
inline QTemporaryDir* scratchFolder = nullptr;

// For LLVMFuzzerInitialize.
inline void StartFuzzing(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  static QTemporaryDir scratch;
  if (!scratch.isValid()) std::abort();
  scratchFolder = &scratch;
}

// Writes the input as the file `name` in the scratch folder, over the one before; returns its path.
inline QString WriteInputFile(const QString& name, const std::uint8_t* data, std::size_t size) {
  const QString path = scratchFolder->filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();
  return path;
}
