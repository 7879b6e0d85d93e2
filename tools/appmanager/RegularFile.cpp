/*
 * Reads a whole file into memory under a byte cap and reports the result as a value instead of
 * throwing. The file is opened first and then examined through its descriptor, so the type, owner
 * and size checked belong to the file that is read, even if the path is replaced meanwhile.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

QString SystemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

RegularFileRead Refused(const QString& reason) {
  return {RegularFileRead::Outcome::Refused, {}, reason};
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

QString SizeText(qint64 bytes) {
  constexpr qint64 kMegabyte = 1024 * 1024;
  if (bytes % kMegabyte == 0) return QStringLiteral("%1 MB").arg(bytes / kMegabyte);
  return QStringLiteral("%1 KB").arg(bytes / 1024);
}

QString SharedOwnershipReason(unsigned ownerId, unsigned mode) {
  if (ownerId != ::geteuid()) return QStringLiteral("it belongs to another user");
  // One write bit is enough: 0775 is refused for its group bit, 0755 passes.
  if ((mode & (S_IWGRP | S_IWOTH)) != 0) return QStringLiteral("other users may change it");
  return {};
}

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, Ownership ownership) {
  const FileDescriptor file(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    // Only ENOENT counts as missing, the default outcome; a file that exists but cannot be opened
    // is refused.
    if (errno == ENOENT) return {};
    return Refused(QStringLiteral("it cannot be opened: %1").arg(SystemError()));
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return Refused(QStringLiteral("it cannot be read: %1").arg(SystemError()));
  }
  if (!S_ISREG(status.st_mode)) return Refused(QStringLiteral("it is not a regular file"));
  if (ownership == Ownership::OwnUnshared) {
    const QString reason = SharedOwnershipReason(status.st_uid, status.st_mode);
    if (!reason.isEmpty()) return Refused(reason);
  }
  const QString tooLarge = QStringLiteral("it is larger than %1").arg(SizeText(maxBytes));
  if (status.st_size > maxBytes) return Refused(tooLarge);

  // The size given is only a hint: the file may grow while it is read, so the cap holds per read.
  RegularFileRead result{RegularFileRead::Outcome::Read, {}, {}};
  result.bytes.reserve(static_cast<qsizetype>(std::min<qint64>(status.st_size, maxBytes)) + 1);
  for (;;) {
    const qsizetype before = result.bytes.size();
    // One byte beyond the cap is allowed for, so that an oversized file shows itself. With a cap
    // of 100000 the first read asks for 65536 bytes and, if filled, the next for 34465. The room
    // is at least 1, so a read of 0 bytes can only mean the end of the file.
    const qint64 room = maxBytes + 1 - before;
    result.bytes.resize(before + static_cast<qsizetype>(std::min(kChunkBytes, room)));
    const ssize_t got = ::read(file.get(), result.bytes.data() + before,
                               static_cast<size_t>(result.bytes.size() - before));
    if (got < 0 && errno == EINTR) {
      // A signal came before any data: drop the unfilled space and try again.
      result.bytes.resize(before);
      continue;
    }
    if (got < 0) return Refused(QStringLiteral("it cannot be read: %1").arg(SystemError()));
    result.bytes.resize(before + static_cast<qsizetype>(got));
    if (result.bytes.size() > maxBytes) return Refused(tooLarge);
    if (got == 0) return result;
  }
}
