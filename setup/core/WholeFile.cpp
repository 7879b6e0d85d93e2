/*
 * Reads a regular file into memory up to a byte limit, and replaces a file as a whole. Both
 * readers go through Read, which opens the path once and takes type, size and content from that
 * one descriptor, so they all belong to the same file. Reading reports failure by throwing,
 * whereas ReplaceWholeFile returns the reason.
 */
#include "core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

QString SizeText(qint64 bytes) {
  constexpr qint64 kKiB = 1024;
  constexpr qint64 kMiB = 1024 * kKiB;
  // Takes the largest unit that divides evenly, so the limit is never rounded: 1048576 gives "1
  // MB", 65536 "64 KB" and 1500 "1500 bytes".
  if (bytes % kMiB == 0) return QStringLiteral("%1 MB").arg(bytes / kMiB);
  if (bytes % kKiB == 0) return QStringLiteral("%1 KB").arg(bytes / kKiB);
  return QStringLiteral("%1 bytes").arg(bytes);
}

EFileTooLarge TooLarge(const QString& path, qint64 maxBytes) {
  return EFileTooLarge(QStringLiteral("The file \"%1\" is larger than the %2 the setup reads.")
                           .arg(QDir::toNativeSeparators(path), SizeText(maxBytes)));
}

ESetupError CannotOpen(const QString& path, const QString& reason) {
  return ESetupError(
      QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

// Owns the descriptor and closes it on every way out of Read, exceptions included. Copying is
// barred because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// nullopt when the file does not exist and `missingIsAbsent` holds.
std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, bool missingIsAbsent) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  const Descriptor file(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    // Saved at once, since later calls may change errno.
    const int error = errno;
    if (missingIsAbsent && error == ENOENT) return std::nullopt;
    throw CannotOpen(path, QString::fromLocal8Bit(std::strerror(error)));
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    throw CannotOpen(path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  // A folder or a FIFO can be opened for reading without an error, so the type is checked here.
  if (!S_ISREG(status.st_mode)) throw CannotOpen(path, QStringLiteral("It is not a regular file."));
  if (status.st_size > maxBytes) throw TooLarge(path, maxBytes);
  // Read in pieces up to one byte past the cap: a file that grows while it is read has no
  // trustworthy size.
  QByteArray bytes;
  while (true) {
    // With a cap of 100000 the first pass asks for 65536 bytes and, if it gets them, the second
    // for 34465; reaching 100001 proves the file too large. Room is at least 1 on each pass, so a
    // read of 0 means the end of the file.
    const qint64 room = maxBytes + 1 - bytes.size();
    const qsizetype before = bytes.size();
    bytes.resize(before + static_cast<qsizetype>(std::min(kChunkBytes, room)));
    const ssize_t read =
        ::read(file.get(), bytes.data() + before, static_cast<std::size_t>(bytes.size() - before));
    if (read < 0) {
      if (errno == EINTR) {
        // Drops the space added for the interrupted read before trying again.
        bytes.resize(before);
        continue;
      }
      throw ESetupError(
          QStringLiteral("Cannot read file \"%1\". %2")
              .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno))));
    }
    bytes.resize(before + static_cast<qsizetype>(read));
    if (bytes.size() > maxBytes) throw TooLarge(path, maxBytes);
    if (read == 0) return bytes;
  }
}

}  // namespace

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes) {
  // Read returns nullopt only when `missingIsAbsent` is true, so there is a value here.
  return *Read(path, maxBytes, false);
}

std::optional<QByteArray> ReadWholeFileIfPresent(const QString& path, qint64 maxBytes) {
  return Read(path, maxBytes, true);
}

std::optional<QString> ReplaceWholeFile(const QString& path, const QByteArray& bytes,
                                        std::optional<mode_t> mode) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // Set before any byte is written, so the content is not exposed under wider permissions, and
  // before the commit, so the file appears with this mode.
  if (mode && ::fchmod(file.handle(), *mode) != 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    file.cancelWriting();
    return reason;
  }
  // Until commit() puts the new file in place, the old one stays as it was.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    return file.errorString();
  }
  return std::nullopt;
}
