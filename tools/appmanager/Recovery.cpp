#include "Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CommitJournal.h"
#include "core/SetupError.h"

StateLock::StateLock(const InstallLocations& where) {
  if (!QDir().mkpath(where.stateDir)) {
    throw ESetupError(QStringLiteral("The folder \"%1\" cannot be created.").arg(where.stateDir));
  }
  fd_ = ::open(QFile::encodeName(where.stateDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    throw ESetupError(QStringLiteral("The folder \"%1\" cannot be opened: %2")
                          .arg(where.stateDir, QString::fromLocal8Bit(std::strerror(errno))));
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd_);
    throw ESetupError(
        busy ? QStringLiteral("Another run of the application manager is changing "
                              "the installation; try again when it has ended.")
             : QStringLiteral("\"%1\" cannot be locked: %2").arg(where.stateDir, reason));
  }
}

StateLock::~StateLock() {
  ::close(fd_);
}

QString RecoverInterruptedWork(const InstallLocations& where) {
  QString note;
  if (const auto journal = ReadJournal(where.JournalFile())) {
    CompleteJournal(where.JournalFile(), *journal);
    note = journal->direction == CommitJournal::Direction::Forward
               ? QStringLiteral("An interrupted change of the installation was finished.")
               : QStringLiteral("An interrupted change of the installation was undone.");
  }
  int removed = 0;
  for (const QString& target : where.AllTargets()) {
    const QFileInfo info(target);
    const QStringList names =
        QDir(info.absolutePath())
            .entryList({QStringLiteral(".") + info.fileName() + QStringLiteral(".*")},
                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
      if (!IsTemporaryNameOf(name, info.fileName())) continue;
      const QString path = info.absolutePath() + u'/' + name;
      const bool formerFile = name.at(info.fileName().size() + 2) == u'o';
      if (formerFile && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
        // An earlier version moved the former file aside before the new one came: keep it.
        QFile::rename(path, target);
      } else {
        QFile::remove(path);
        ++removed;
      }
    }
    if (!names.isEmpty()) SyncFolder(info.absolutePath());
  }
  if (removed > 0) {
    if (!note.isEmpty()) note += u' ';
    note += QStringLiteral("%1 temporary file(s) of an interrupted run were removed.").arg(removed);
  }
  return note;
}
