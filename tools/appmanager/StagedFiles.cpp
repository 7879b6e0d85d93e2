#include "StagedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SetupError.h"

namespace {

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

QString SystemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const Entry& entry : entries_) {
    if (!entry.moved) QFile::remove(entry.staged);
    // A backup still here is a former file that could not be put back: it is kept, not lost.
  }
}

QString StagedFiles::ReserveNameBeside(const QString& target, const QString& purpose) {
  const QFileInfo info(target);
  QTemporaryFile file(info.absolutePath() +
                      QStringLiteral("/.%1.%2-XXXXXX").arg(info.fileName(), purpose));
  file.setAutoRemove(false);
  if (!file.open()) {
    throw ESetupError(QStringLiteral("A file cannot be created in \"%1\": %2")
                          .arg(info.absolutePath(), file.errorString()));
  }
  return file.fileName();
}

void StagedFiles::Stage(const QString& target, const QByteArray& data,
                        QFileDevice::Permissions permissions) {
  const QFileInfo info(target);
  if (!QDir().mkpath(info.absolutePath())) {
    throw ESetupError(
        QStringLiteral("The folder \"%1\" cannot be created.").arg(info.absolutePath()));
  }
  if (info.isDir() && !info.isSymLink()) {
    throw ESetupError(
        QStringLiteral("\"%1\" is a folder; the file cannot be installed there.").arg(target));
  }
  Entry entry{target, ReserveNameBeside(target, QStringLiteral("new")), {}, false};
  entries_.push_back(entry);
  QFile file(entry.staged);
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(data) == data.size() && file.flush() &&
                       ::fsync(file.handle()) == 0 && file.setPermissions(permissions);
  if (!written) {
    throw ESetupError(
        QStringLiteral("\"%1\" cannot be written: %2").arg(entry.staged, file.errorString()));
  }
}

void StagedFiles::CommitAll() {
  for (Entry& entry : entries_) {
    struct stat status {};
    if (::lstat(Native(entry.target).constData(), &status) == 0) {
      entry.backup = ReserveNameBeside(entry.target, QStringLiteral("old"));
      if (std::rename(Native(entry.target).constData(), Native(entry.backup).constData()) != 0) {
        const QString reason = SystemError();
        QFile::remove(entry.backup);
        entry.backup.clear();
        RollBack();
        throw ESetupError(
            QStringLiteral("\"%1\" cannot be replaced: %2").arg(entry.target, reason));
      }
    }
    if (std::rename(Native(entry.staged).constData(), Native(entry.target).constData()) != 0) {
      const QString reason = SystemError();
      RollBack();
      throw ESetupError(QStringLiteral("\"%1\" cannot be installed: %2").arg(entry.target, reason));
    }
    entry.moved = true;
  }
  for (Entry& entry : entries_) {
    if (!entry.backup.isEmpty()) QFile::remove(entry.backup);
    entry.backup.clear();
  }
}

void StagedFiles::RollBack() {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Entry& entry = *it;
    if (entry.moved) {
      // The new file goes back to its temporary name, so the destructor removes it.
      std::rename(Native(entry.target).constData(), Native(entry.staged).constData());
      entry.moved = false;
    }
    if (!entry.backup.isEmpty() &&
        std::rename(Native(entry.backup).constData(), Native(entry.target).constData()) == 0) {
      entry.backup.clear();
    }
  }
}

std::vector<QString> StagedFiles::PendingFiles() const {
  std::vector<QString> pending;
  for (const Entry& entry : entries_) {
    if (!entry.moved) pending.push_back(entry.staged);
  }
  return pending;
}
