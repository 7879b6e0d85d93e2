/*
 * Keeps two runs from changing the installation at once, and clears up after a run that was cut
 * short. StateLock holds an advisory lock on each folder concerned for as long as it lives.
 * RecoverInterruptedWork first completes a journal left behind, then sweeps temporary files from
 * beside the targets. It needs the lock held, or the sweep could delete the files of a run still
 * under way.
 */
#include "Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CommitJournal.h"
#include "RegularFile.h"
#include "core/FolderPath.h"
#include "core/SetupError.h"

namespace {

// Reads errno, so call it straight after the failed call, before anything else can change it.
QString SystemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

// Device and inode together identify a folder, whatever path led to it.
bool SameFolder(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Either every folder is locked or the constructor throws with none held. No lock is waited for,
// so a second run fails at once instead of hanging.
StateLock::StateLock(const InstallLocations& where) {
  MakeFolderPath(where.stateDir, kPrivateFolderMode);
  std::vector<struct stat> locked;
  try {
    for (const QString& folder : where.LockedFolders()) {
      const bool stateFolder = folder == where.stateDir;
      // The program's folder and the data home are base folders: the user's alone when made here.
      if (!stateFolder) MakeFolderPath(folder, kPrivateFolderMode);
      // O_CLOEXEC keeps the descriptor out of programs started from here; an inherited copy would
      // keep the lock held after this run has ended.
      const int fd =
          ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        throw ESetupError(
            QStringLiteral("The folder \"%1\" cannot be opened: %2").arg(folder, SystemError()));
      }
      struct stat status {};
      if (::fstat(fd, &status) != 0) {
        const QString reason = SystemError();
        ::close(fd);
        throw ESetupError(
            QStringLiteral("The folder \"%1\" cannot be read: %2").arg(folder, reason));
      }
      if (stateFolder) {
        // Checked on the open descriptor, so the folder judged is the very one that gets locked,
        // even if the path is changed meanwhile.
        const QString reason = SharedOwnershipReason(status.st_uid, status.st_mode);
        if (!reason.isEmpty()) {
          ::close(fd);
          throw ESetupError(QStringLiteral("The folder \"%1\" is not used: %2; it must be "
                                           "yours, and only you may change it.")
                                .arg(folder, reason));
        }
      }
      // One folder reached by two names is locked once: a second lock would meet the first.
      if (std::any_of(locked.begin(), locked.end(),
                      [&](const struct stat& other) { return SameFolder(other, status); })) {
        ::close(fd);
        continue;
      }
      // Stored before locking, so that the handler below closes it too when the lock fails. The
      // earlier failures close theirs by hand, as it is not in the list yet.
      fds_.push_back(fd);
      locked.push_back(status);
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const QString reason = SystemError();
        throw ESetupError(busy
                              ? QStringLiteral("Another run of the application manager is changing "
                                               "the installation; try again when it has ended.")
                              : QStringLiteral("\"%1\" cannot be locked: %2").arg(folder, reason));
      }
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the descriptors are
    // closed here.
    for (const int fd : fds_) ::close(fd);
    throw;
  }
}

StateLock::~StateLock() {
  // Closing the descriptor releases its lock.
  for (const int fd : fds_) ::close(fd);
}

QString RecoverInterruptedWork(const InstallLocations& where) {
  QString note;
  if (const auto journal = ReadJournal(where.JournalFile())) {
    for (const JournalEntry& entry : journal->entries) {
      // All entries are checked before any is acted on, so one foreign path leaves the whole
      // journal untouched.
      if (!where.IsInstallPlace(entry.target)) {
        throw ESetupError(QStringLiteral("The record of an unfinished installation, \"%1\", names "
                                         "\"%2\", which no installation makes; nothing was "
                                         "changed and the record was left as it is.")
                              .arg(where.JournalFile(), entry.target));
      }
    }
    // This comes before the sweep, which deletes temporary files that the unfinished moves may
    // still need.
    CompleteJournal(where.JournalFile(), *journal);
    note = journal->direction == CommitJournal::Direction::Forward
               ? QStringLiteral("An interrupted change of the installation was finished.")
               : QStringLiteral("An interrupted change of the installation was undone.");
  }
  int removed = 0;
  for (const QString& target : where.AllTargets()) {
    const QFileInfo info(target);
    // Hidden is needed because the names start with a dot. The pattern is only a first sieve;
    // IsTemporaryNameOf decides.
    const QStringList names =
        QDir(info.absolutePath())
            .entryList({QStringLiteral(".") + info.fileName() + QStringLiteral(".*")},
                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
      if (!IsTemporaryNameOf(name, info.fileName())) continue;
      const QString path = info.absolutePath() + u'/' + name;
      // The letter follows a dot, the file name and another dot: for "vornik", of 6 characters, it
      // stands at index 8, as in ".vornik.o".
      const bool formerFile = name.at(info.fileName().size() + 2) == u'o';
      // exists() follows links and is false for a dangling one, so a link is asked for separately:
      // it too occupies the target's place.
      if (formerFile && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
        // An earlier version moved the former file aside before the new one came: keep it.
        QFile::rename(path, target);
      } else {
        QFile::remove(path);
        ++removed;
      }
    }
    // Makes the renames and removals in this folder durable.
    if (!names.isEmpty()) SyncFolder(info.absolutePath());
  }
  if (removed > 0) {
    if (!note.isEmpty()) note += u' ';
    note += QStringLiteral("%1 temporary file(s) of an interrupted run were removed.").arg(removed);
  }
  return note;
}
