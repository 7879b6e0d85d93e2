#pragma once
// Reading outside files safely: regular files only, within a cap.

#include <QByteArray>
#include <QString>

// Reading a file that anyone may have put in place (a description file, the state files): only a
// regular file is read, opened without waiting (a FIFO or a device never holds the program up),
// and only up to a cap, so that time and memory grow with the bytes really there.
struct RegularFileRead {
  enum class Outcome { Read, Missing, Refused };
  Outcome outcome = Outcome::Missing;
  QByteArray bytes;
  QString reason;  // why it was refused, as the end of a sentence ("it is not a regular file")
};

enum class Ownership {
  Anyone,      // any owner, any permissions
  OwnUnshared  // this user's own, and no other user may change it (no group or other write bit)
};

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes,
                                Ownership ownership = Ownership::Anyone);

// Why a file or folder with this owner and mode is not this user's alone, or an empty string.
QString SharedOwnershipReason(unsigned ownerId, unsigned mode);

// A file descriptor, closed with the object.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// "64 KB", "1 MB": a cap as the messages state it.
QString SizeText(qint64 bytes);
