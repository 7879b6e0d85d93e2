#pragma once
// Reading a file the setup needs whole (a licence text, a side picture, the setup data, the
// pointer file), and replacing a file whole (the registry file, the setup data the authoring tool
// writes).

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

#include "core/SetupError.h"

// The default cap: every file the setup reads whole is far smaller.
inline constexpr qint64 kMaxWholeFileBytes = 32LL * 1024 * 1024;

// Raised when a file holds more than the reader's cap, so that a reader can say so in its own
// words.
class EFileTooLarge : public ESetupError {
 public:
  using ESetupError::ESetupError;
};

// The file's bytes. Only a regular file is read: a folder, a FIFO, a socket or a device is refused
// without waiting for it. Throws ESetupError naming the file when it cannot be opened or read or
// is not a regular file, and EFileTooLarge when it holds more than `maxBytes`. Memory grows with
// what is really read, never with the size the file system reports.
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes = kMaxWholeFileBytes);

// As ReadWholeFile, but a file that does not exist is nullopt instead of an error.
std::optional<QByteArray> ReadWholeFileIfPresent(const QString& path, qint64 maxBytes);

// Replaces the file with `bytes` (QSaveFile): they are written to a temporary file beside it,
// synced to the disk and renamed over it, so that a reader finds the former file or the new one,
// never a part of either. A replaced file keeps its permissions unless `mode` is given, which the
// new file then has from before its first byte, whatever the umask; the folder is not made here.
// nullopt when the file was replaced; else the reason, and the file is as it was.
[[nodiscard]] std::optional<QString> ReplaceWholeFile(const QString& path, const QByteArray& bytes,
                                                      std::optional<mode_t> mode = std::nullopt);
