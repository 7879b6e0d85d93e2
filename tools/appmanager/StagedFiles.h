#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <vector>

// Files written first under temporary names beside their targets, then moved into place together:
// a failure before or during the move leaves every target as it was before. Whatever is still
// staged when the object goes away is removed.
// The names beside the targets start with "." and the target's name, so a failure that even the
// roll-back cannot mend leaves the former file findable next to its place.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // Creates the target's folder when needed and writes the data beside it. Throws ESetupError
  // when the folder or the file cannot be made, or when the target is a folder.
  void Stage(const QString& target, const QByteArray& data, QFileDevice::Permissions permissions);

  // Moves every staged file onto its target, in the order staged, replacing what is there. On a
  // failure the targets already moved get their former files back and ESetupError is thrown.
  void CommitAll();

  // The temporary files not yet moved into place.
  std::vector<QString> PendingFiles() const;

 private:
  struct Entry {
    QString target;
    QString staged;
    QString backup;  // the target's former file while the move is under way; empty if none
    bool moved = false;
  };
  void RollBack();
  static QString ReserveNameBeside(const QString& target, const QString& purpose);

  std::vector<Entry> entries_;
};
