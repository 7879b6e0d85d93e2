/*
 * Carries a change to several files through as one unit that a later run can finish or undo.
 * WriteJournal turns the entries into text lines and puts them in place by way of WriteFileBeside,
 * a rename and a folder sync; ReadJournal parses them back and refuses entries that IsSound
 * rejects; CompleteJournal then renames and unlinks. Progress is not recorded in the journal:
 * which temporary names still exist on the disk tells how far an earlier run came. That is why the
 * order of renames, syncs and removals must be kept.
 */
#include "CommitJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FolderWalk.h"
#include "InstallLocations.h"
#include "RegularFile.h"
#include "core/SetupError.h"

namespace {

// ReadJournal compares the first line with this text as a whole, so changing it makes journals
// already on a disk count as damaged.
const QByteArray kHeader = "vornik-setup journal 1";

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// Spaces and newlines in a path are percent-encoded, which leaves both free as separators: "/a
// b/x" becomes "/a%20b/x". An empty path becomes "-", which cannot clash with an absolute one.
QByteArray Encode(const QString& path) {
  return path.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(path, "/");
}

QString Decode(const QByteArray& field) {
  return field == "-" ? QString() : QUrl::fromPercentEncoding(field);
}

ESetupError JournalError(const QString& path, const QString& reason) {
  return ESetupError(
      QStringLiteral("The record of an unfinished installation, \"%1\", %2").arg(path, reason));
}

// QFileInfo::exists() follows links and says no for a dangling one, yet such a link still occupies
// the name.
bool Exists(const QString& path) {
  return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// rename(2) replaces an existing target in one step, so a reader sees the old file or the new one;
// QFile::rename would refuse to overwrite.
void Rename(const QString& from, const QString& to) {
  if (std::rename(Native(from).constData(), Native(to).constData()) != 0) {
    throw ESetupError(QStringLiteral("\"%1\" cannot be moved to \"%2\": %3")
                          .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
  }
}

// A file that is already gone counts as removed, so a repeated run passes over the steps of the
// one before.
void Remove(const QString& path) {
  if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) {
    throw ESetupError(QStringLiteral("\"%1\" cannot be removed: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  }
}

// A temporary name must sit beside its target and look like one of ours, written out without
// "." or ".." (the kernel, not a lexical reading, decides what a path names; the target itself is
// judged against the install places). Anything else in a journal is not acted on, whoever wrote
// it.
bool IsSound(const JournalEntry& entry) {
  const QFileInfo target(entry.target);
  if (!target.isAbsolute() || entry.target.isEmpty()) return false;
  for (const QString& other : {entry.staged, entry.backup}) {
    if (other.isEmpty()) continue;
    const QFileInfo info(other);
    if (!IsPlainAbsolutePath(other) || info.absolutePath() != target.absolutePath() ||
        !IsTemporaryNameOf(info.fileName(), target.fileName())) {
      return false;
    }
  }
  // An entry with neither name is refused: going forward it would delete the target with no backup
  // to return to.
  return !entry.staged.isEmpty() || !entry.backup.isEmpty();
}

}  // namespace

// A rename or unlink is sure to outlast a power failure once the folder holding the name is
// synced; syncing the file alone does not cover its name.
void SyncFolder(const QString& folder) {
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsTemporaryNameOf(const QString& name, const QString& targetName) {
  const QString stem = u'.' + targetName + u'.';
  // For the target "vornik" the stem is ".vornik.", 8 characters, so the name must have 18: the
  // stem, "new-" or "old-", and six more. The length check also keeps the slices below in range.
  if (!name.startsWith(stem) || name.size() != stem.size() + 10) return false;
  const QStringView rest = QStringView(name).sliced(stem.size());
  if (!rest.startsWith(u"new-") && !rest.startsWith(u"old-")) return false;
  for (const QChar c : rest.sliced(4)) {
    if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter()))) return false;
  }
  return true;
}

QString TemporaryNameBeside(const QString& target, const QString& purpose) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const QFileInfo info(target);
  for (;;) {
    QString suffix;
    for (int i = 0; i < 6; ++i) {
      suffix += QChar::fromLatin1(kLetters[QRandomGenerator::global()->bounded(62)]);
    }
    const QString name =
        QStringLiteral("%1/.%2.%3-%4").arg(info.absolutePath(), info.fileName(), purpose, suffix);
    // The name is free now but not reserved. WriteFileBeside opens it with NewOnly, so a file that
    // appears in between makes the open fail instead of being overwritten.
    if (!Exists(name)) return name;
  }
}

std::optional<QString> WriteToFile(QFile& file, const char* data, qsizetype length) {
  // Bytes still in QFile's buffer must go out first, or they would land behind the data written
  // directly to the handle.
  if (!file.flush()) return file.errorString();
  for (qsizetype done = 0; done < length;) {
    const ssize_t written =
        ::write(file.handle(), data + done, static_cast<std::size_t>(length - done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return QString::fromLocal8Bit(std::strerror(errno));
    }
    // A short write moves the start on: if 4096 of 10000 bytes were taken, the next call offers
    // the remaining 5904, and a full disk then reports its reason.
    done += written;
  }
  return std::nullopt;
}

FileBeside WriteFileBeside(const QString& target, const QByteArray& data,
                           std::optional<QFileDevice::Permissions> permissions) {
  FileBeside result;
  result.path = TemporaryNameBeside(target, QStringLiteral("new"));
  QFile file(result.path);
  // Nobody else may open it before its permissions are set.
  result.created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!result.created) {
    result.failure = file.errorString();
    return result;
  }
  if (const auto failure = WriteToFile(file, data.constData(), data.size())) {
    result.failure = *failure;
  } else if (::fsync(file.handle()) != 0) {
    result.failure = QString::fromLocal8Bit(std::strerror(errno));
  } else if (permissions && !file.setPermissions(*permissions)) {
    result.failure = file.errorString();
  } else {
    result.written = true;
  }
  return result;
}

void WriteJournal(const QString& path, const CommitJournal& journal) {
  // A new file "/b/x" without a former one gives the line "/b/x /b/.x.new-Ab12Cd -": target,
  // staged, backup.
  QByteArray text = kHeader + '\n';
  text += journal.direction == CommitJournal::Direction::Forward ? "forward\n" : "backward\n";
  for (const JournalEntry& entry : journal.entries) {
    text += Encode(entry.target) + ' ' + Encode(entry.staged) + ' ' + Encode(entry.backup) + '\n';
  }
  const FileBeside file =
      WriteFileBeside(path, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!file.written || std::rename(Native(file.path).constData(), Native(path).constData()) != 0) {
    // The reason is taken before the temporary file is removed, since that call may change errno.
    const QString reason =
        file.written ? QString::fromLocal8Bit(std::strerror(errno)) : file.failure;
    QFile::remove(file.path);
    throw ESetupError(
        QStringLiteral("The installation record \"%1\" cannot be written: %2").arg(path, reason));
  }
  // The journal's name must be on the disk before the caller changes the first target.
  SyncFolder(QFileInfo(path).absolutePath());
}

std::optional<CommitJournal> ReadJournal(const QString& path) {
  const RegularFileRead file = ReadRegularFile(path, kMaxStateFileBytes, Ownership::OwnUnshared);
  if (file.outcome == RegularFileRead::Outcome::Missing) return std::nullopt;
  if (file.outcome == RegularFileRead::Outcome::Refused) {
    throw JournalError(path,
                       QStringLiteral("is not read: %1; it was left as it is.").arg(file.reason));
  }
  const QList<QByteArray> lines = file.bytes.split('\n');
  // The text ends in a newline, so its last part after the split is empty; anything else there
  // means the file was cut short. Header, direction and that empty part make the minimum of 3, a
  // journal without entries.
  if (lines.size() < 3 || lines[0] != kHeader || !lines.last().isEmpty() ||
      (lines[1] != "forward" && lines[1] != "backward")) {
    throw JournalError(path, QStringLiteral("is damaged; it was left as it is."));
  }
  CommitJournal journal;
  journal.direction = lines[1] == "forward" ? CommitJournal::Direction::Forward
                                            : CommitJournal::Direction::Backward;
  for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].split(' ');
    if (fields.size() != 3)
      throw JournalError(path, QStringLiteral("is damaged; it was left as it is."));
    JournalEntry entry{Decode(fields[0]), Decode(fields[1]), Decode(fields[2])};
    // One unsound entry rejects the whole journal here, before any file has been touched.
    if (!IsSound(entry)) {
      throw JournalError(path, QStringLiteral("names files that are not this program's "
                                              "(\"%1\"); it was left as it is.")
                                   .arg(entry.target));
    }
    journal.entries.push_back(entry);
  }
  return journal;
}

void CompleteJournal(const QString& path, const CommitJournal& journal) {
  QSet<QString> folders;
  if (journal.direction == CommitJournal::Direction::Forward) {
    for (const JournalEntry& entry : journal.entries) {
      folders.insert(QFileInfo(entry.target).absolutePath());
      if (entry.staged.isEmpty()) {
        // No staged name means that the target is to be removed.
        Remove(entry.target);
      } else if (Exists(entry.staged)) {
        Rename(entry.staged, entry.target);
      }
    }
  } else {
    // Undoing runs from the last entry to the first, the reverse of the forward order.
    for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
      const JournalEntry& entry = *it;
      folders.insert(QFileInfo(entry.target).absolutePath());
      if (!entry.backup.isEmpty()) {
        // Without its backup the target was never touched.
        if (Exists(entry.backup)) Rename(entry.backup, entry.target);
      } else if (!Exists(entry.staged)) {
        Remove(entry.target);  // it was new, and it is in place
      }
      // This must come after the test above, which reads the staged file's presence as "not moved
      // yet".
      if (!entry.staged.isEmpty()) Remove(entry.staged);
    }
  }
  // The targets' new state must reach the disk before a backup goes, or a power failure could lose
  // both the rename and the way back.
  for (const QString& folder : folders) SyncFolder(folder);
  // Backups can remain after the backward pass too: rename does nothing when both names are links
  // to the same file, as with a target that was not yet changed.
  for (const JournalEntry& entry : journal.entries) {
    if (!entry.backup.isEmpty()) Remove(entry.backup);
  }
  // The journal may go once these removals are on the disk; otherwise leftover temporary names
  // would have no record.
  for (const QString& folder : folders) SyncFolder(folder);
  if (path.isEmpty()) return;
  Remove(path);
  SyncFolder(QFileInfo(path).absolutePath());
}
