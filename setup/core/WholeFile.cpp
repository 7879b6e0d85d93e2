#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "core/SetupError.h"

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

ESetupError TooLarge(const QString& path) {
  return ESetupError(QStringLiteral("The file \"%1\" is larger than the %2 MB the setup reads.")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(kMaxWholeFileBytes / (1024 * 1024)));
}

}  // namespace

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ESetupError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  if (!file.isSequential() && file.size() > kMaxWholeFileBytes) throw TooLarge(path);
  // Read in pieces: a device or a file that grows while it is read has no trustworthy size.
  QByteArray bytes;
  while (true) {
    const qint64 room = kMaxWholeFileBytes + 1 - bytes.size();
    const qsizetype before = bytes.size();
    bytes.resize(before + static_cast<qsizetype>(std::min(kChunkBytes, room)));
    const qint64 read = file.read(bytes.data() + before, bytes.size() - before);
    if (read < 0) {
      throw ESetupError(QStringLiteral("Cannot read file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    bytes.resize(before + static_cast<qsizetype>(read));
    if (bytes.size() > kMaxWholeFileBytes) throw TooLarge(path);
    if (read == 0) return bytes;
  }
}

std::optional<QString> ReplaceWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    return file.errorString();
  }
  return std::nullopt;
}
