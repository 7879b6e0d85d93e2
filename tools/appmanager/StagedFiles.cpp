/*
 * Moves a group of new, replaced and removed files into place as one change. Staging fills
 * entries_ with a target and its temporary file, already forced to the disk, or with a target
 * alone for a removal. CommitAll adds a backup name for each target that exists, records the list
 * when there is a journal path, and then works through it with link, rename and unlink. A failing
 * step goes to RollBack, which hands the same list to CompleteJournal with the direction reversed.
 * committed_ tells the destructor whether the staged files are still its to delete.
 */
#include "StagedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/FolderPath.h"
#include "core/SetupError.h"

namespace {

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// Reads errno, so it has to run before another call can change it; callers keep the text first and
// build their message afterwards.
QString SystemError() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as existing
// and gets a backup name.
bool Exists(const QString& path) {
  struct stat status {};
  return ::lstat(Native(path).constData(), &status) == 0;
}

}  // namespace

StagedFiles::~StagedFiles() {
  if (committed_) return;
  for (const JournalEntry& entry : entries_) {
    if (!entry.staged.isEmpty()) QFile::remove(entry.staged);
  }
}

void StagedFiles::Stage(const QString& target, const QByteArray& data,
                        QFileDevice::Permissions permissions) {
  StageWritten(target, permissions, [&](QFile& file) {
    if (const auto failure = WriteToFile(file, data.constData(), data.size())) {
      throw ESetupError(
          QStringLiteral("\"%1\" cannot be written: %2").arg(file.fileName(), *failure));
    }
  });
}

void StagedFiles::StageWritten(const QString& target, QFileDevice::Permissions permissions,
                               const std::function<void(QFile& file)>& write) {
  const QFileInfo info(target);
  MakeFolderPath(info.absolutePath(), kSharedFolderMode);
  // A link to a folder may pass, because rename replaces the link itself and leaves the folder
  // behind it alone.
  if (info.isDir() && !info.isSymLink()) {
    throw ESetupError(
        QStringLiteral("\"%1\" is a folder; the file cannot be installed there.").arg(target));
  }
  QFile file(TemporaryNameBeside(target, QStringLiteral("new")));
  // Nobody else may open it before its permissions are set.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    throw ESetupError(QStringLiteral("A file cannot be created in \"%1\": %2")
                          .arg(info.absolutePath(), file.errorString()));
  }
  // A file written only in part is removed with the others (~StagedFiles).
  entries_.push_back({info.absoluteFilePath(), file.fileName(), {}});
  write(file);
  // flush hands Qt's buffer to the system and fsync then forces it to the disk; in the other order
  // the last bytes could be missing. When fsync is the one that fails, the reason comes from
  // errno, not from the QFile.
  const bool flushed = file.flush();
  if (!flushed || ::fsync(file.handle()) != 0) {
    const QString reason = flushed ? SystemError() : file.errorString();
    throw ESetupError(QStringLiteral("\"%1\" cannot be written: %2").arg(file.fileName(), reason));
  }
  if (!file.setPermissions(permissions)) {
    throw ESetupError(
        QStringLiteral("\"%1\" cannot be written: %2").arg(file.fileName(), file.errorString()));
  }
}

void StagedFiles::StageRemoval(const QString& target) {
  if (Exists(target)) entries_.push_back({QFileInfo(target).absoluteFilePath(), {}, {}});
}

void StagedFiles::CommitAll() {
  QSet<QString> folders;
  for (JournalEntry& entry : entries_) {
    folders.insert(QFileInfo(entry.target).absolutePath());
    // The empty fields tell the cases apart from here on: a replaced file has staged and backup
    // names, a new one has no backup, and a removal has no staged name.
    entry.backup =
        Exists(entry.target) ? TemporaryNameBeside(entry.target, QStringLiteral("old")) : QString();
  }
  // The staged names must be on the disk before a record that points at them.
  for (const QString& folder : folders) SyncFolder(folder);
  if (!journalPath_.isEmpty())
    WriteJournal(journalPath_, {CommitJournal::Direction::Forward, entries_});

  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const JournalEntry& entry = entries_[i];
    // The second name must exist before the next step, or the former content would have no name
    // left to be restored from.
    if (!entry.backup.isEmpty() &&
        ::link(Native(entry.target).constData(), Native(entry.backup).constData()) != 0) {
      const QString reason = SystemError();
      RollBack(QStringLiteral("\"%1\" cannot be replaced, because its former file cannot be kept "
                              "aside: %2")
                   .arg(entry.target, reason));
    }
    // ENOENT counts as done: a file staged for removal may have vanished since, and that is the
    // state wanted.
    const bool done =
        entry.staged.isEmpty()
            ? ::unlink(Native(entry.target).constData()) == 0 || errno == ENOENT
            : std::rename(Native(entry.staged).constData(), Native(entry.target).constData()) == 0;
    if (!done) {
      const QString reason = SystemError();
      RollBack(
          QStringLiteral("\"%1\" cannot be %2: %3")
              .arg(entry.target,
                   entry.staged.isEmpty() ? QStringLiteral("removed") : QStringLiteral("installed"),
                   reason));
    }
  }
  committed_ = true;
  if (journalPath_.isEmpty()) {
    // The new names reach the disk before the former files lose their second names; the second
    // sync then records that removal.
    for (const QString& folder : folders) SyncFolder(folder);
    for (const JournalEntry& entry : entries_) {
      if (!entry.backup.isEmpty()) QFile::remove(entry.backup);
    }
    for (const QString& folder : folders) SyncFolder(folder);
  } else {
    CompleteJournal(journalPath_, {CommitJournal::Direction::Forward, entries_});
  }
}

void StagedFiles::RollBack(const QString& reason) {
  const CommitJournal backward{CommitJournal::Direction::Backward, entries_};
  QString failure;
  try {
    // The record is turned round before anything is undone, so that a run killed in the middle is
    // followed by more undoing, not by a move forward.
    if (!journalPath_.isEmpty()) WriteJournal(journalPath_, backward);
    CompleteJournal(journalPath_, backward);
  } catch (const ESetupError& error) {
    failure = error.Message();
  }
  committed_ = true;  // whatever is left belongs to the record now, or was put back
  if (!failure.isEmpty()) {
    throw ESetupError(
        QStringLiteral("%1 Putting the former files back failed as well: %2").arg(reason, failure));
  }
  throw ESetupError(reason);
}

std::vector<QString> StagedFiles::PendingFiles() const {
  std::vector<QString> pending;
  if (committed_) return pending;
  for (const JournalEntry& entry : entries_) {
    if (!entry.staged.isEmpty()) pending.push_back(entry.staged);
  }
  return pending;
}
