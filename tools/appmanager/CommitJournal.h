#pragma once
// The journal that lets a later run finish or undo a move of files cut short.

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <optional>
#include <vector>

// The record of a change to several files that lets a later run finish it or undo it after the
// process was killed or the power failed. It is written, whole, before the first target changes
// and removed after the last temporary file is gone.
struct JournalEntry {
  QString target;
  QString staged;  // the new file beside the target; empty when the target is to be removed
  QString backup;  // a second name of the former file, made before the target changes; empty
                   // when there was no former file
};

struct CommitJournal {
  enum class Direction { Forward, Backward };
  Direction direction = Direction::Forward;
  std::vector<JournalEntry> entries;
};

// Writes the journal through a temporary file, fsync and a rename, then syncs its folder.
// Throws ESetupError when it cannot be written.
void WriteJournal(const QString& path, const CommitJournal& journal);

// nullopt when there is no journal; throws ESetupError when it cannot be read or is malformed.
std::optional<CommitJournal> ReadJournal(const QString& path);

// Applies the journal in its direction: forward puts every new file in place and removes the
// targets to be removed; backward gives every target its former file back. Either way the
// temporary names are removed, the folders synced, and the journal removed last. Safe to run again
// after being interrupted. An empty path completes a move that keeps no journal. Throws ESetupError
// when a step fails (the journal then stays).
void CompleteJournal(const QString& path, const CommitJournal& journal);

// Whether `name` is a temporary name this program makes beside `target`:
// "." + target name + ".new-" or ".old-" + six letters or digits.
bool IsTemporaryNameOf(const QString& name, const QString& targetName);

// A fresh temporary name beside `target` for the given purpose ("new" or "old"), not yet used.
QString TemporaryNameBeside(const QString& target, const QString& purpose);

// A new file beside its target, written so that a rename can put it in the target's place.
struct FileBeside {
  QString path;          // its temporary name (TemporaryNameBeside, "new")
  bool created = false;  // a file could be made under that name
  bool written = false;  // and the data is in it, synced to the disk
  QString failure;       // why not, when it was not created or not written
};

// Every file this program puts in a target's place is written here: the data goes to a new file
// beside the target, is flushed and synced to the disk, and the file then gets `permissions` when
// they are given (else it keeps those it was made with). A file left unwritten is the caller's to
// remove.
FileBeside WriteFileBeside(const QString& target, const QByteArray& data,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Writes all of `data` to the open file past any buffer of QFile's. nullopt when it was written;
// else the reason the system gives ("No space left on device"), never a bare "Unknown error": a
// write that stops short is tried again until the system says why.
std::optional<QString> WriteToFile(QFile& file, const char* data, qsizetype length);

// Syncs a folder's entries to the disk; failures are ignored (not every file system can).
void SyncFolder(const QString& folder);
