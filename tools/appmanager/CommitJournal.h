#pragma once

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

// Syncs a folder's entries to the disk; failures are ignored (not every file system can).
void SyncFolder(const QString& folder);
