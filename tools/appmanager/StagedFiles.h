#pragma once
// Files staged beside their targets and moved into place together.

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <vector>

#include "CommitJournal.h"

// Files written first under temporary names beside their targets (WriteFileBeside), then moved
// into place together: a failure before or during the move leaves every target as it was before.
// Only when putting the former files back fails as well, or removing their second names after a
// whole move fails, is the work left half done; a journal, when there is one, is then left for the
// next run to complete. Whatever is still staged when the object goes away is removed.
// Every target is at any moment its whole former file or its whole new one: a new file is renamed
// over its target, and the former file keeps a second name (a hard link) until the move is done.
// With a journal path, the move is recorded first, so that a later run can finish it after the
// process was killed (CompleteJournal).
// The names beside the targets start with "." and the target's name (IsTemporaryNameOf).
class StagedFiles {
 public:
  StagedFiles() = default;
  explicit StagedFiles(QString journalPath) : journalPath_(std::move(journalPath)) {}
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // Creates the target's folder when needed and writes the data beside it. Throws ESetupError
  // when the folder or the file cannot be made, or when the target is a folder.
  void Stage(const QString& target, const QByteArray& data, QFileDevice::Permissions permissions);
  // The same for data that comes in pieces: `write` is given the new file, open for writing, and
  // throws ESetupError to give up (the file is then removed with the others).
  void StageWritten(const QString& target, QFileDevice::Permissions permissions,
                    const std::function<void(QFile& file)>& write);
  // The target is to be removed with the move; nothing happens when there is none.
  void StageRemoval(const QString& target);

  // Moves every staged file onto its target, in the order staged, replacing what is there, and
  // removes the targets staged for removal. On a failure the targets already changed get their
  // former files back and ESetupError is thrown.
  void CommitAll();

  // The temporary files not yet moved into place.
  std::vector<QString> PendingFiles() const;

 private:
  void RollBack(const QString& reason);

  QString journalPath_;
  std::vector<JournalEntry> entries_;
  bool committed_ = false;
};
