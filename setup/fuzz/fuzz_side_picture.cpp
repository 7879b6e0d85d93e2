#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/SetupError.h"
#include "platform/SidePicture.h"

// A side picture as the wizard loads it from the folder: the first byte picks the extension, the
// rest is the file. Any outcome but a picture or an ESetupError is a finding, and so is a picture
// without pixels. Seeds: corpus/side_picture.
namespace {

const char* const kExtensions[] = {"jpg", "jpeg", "bmp", "ico", "emf", "wmf"};

QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(*argc, *argv);
  static QTemporaryDir scratch;
  if (!scratch.isValid()) std::abort();
  folder = &scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pick = data[0] % std::size(kExtensions);
  const QString path = folder->filePath(QStringLiteral("side.") + kExtensions[pick]);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
  file.close();
  try {
    const QImage picture = LoadSidePicture(path);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) std::abort();
    // Reading every pixel catches a picture whose rows are shorter than it claims.
    unsigned sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const uchar* row = picture.constScanLine(y);
      for (qsizetype x = 0; x < picture.bytesPerLine(); ++x) sum += row[x];
    }
    if (sum == 0xFFFFFFFFu) return 0;  // keeps the reads
  } catch (const ESetupError&) {
  }
  return 0;
}
