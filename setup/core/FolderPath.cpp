#include "core/FolderPath.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "core/SetupError.h"

namespace {

ESetupError CannotMake(const QByteArray& folder, const QString& reason) {
  return ESetupError(QStringLiteral("The folder \"%1\" cannot be created: %2")
                         .arg(QFile::decodeName(folder), reason));
}

}  // namespace

void MakeFolderPath(const QString& path, mode_t mode) {
  const QByteArray native = QFile::encodeName(path);
  for (qsizetype end = 1; end <= native.size(); ++end) {
    if (end < native.size() && native[end] != '/') continue;
    if (native[end - 1] == '/') continue;  // "/" itself, or "//"
    const QByteArray prefix = native.first(end);
    if (::mkdir(prefix.constData(), mode) != 0 && errno != EEXIST) {
      throw CannotMake(prefix, QString::fromLocal8Bit(std::strerror(errno)));
    }
  }
  struct stat status {};
  if (::stat(native.constData(), &status) != 0) {
    throw CannotMake(native, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (!S_ISDIR(status.st_mode)) throw CannotMake(native, QStringLiteral("it is not a folder"));
}
