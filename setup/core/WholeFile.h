#pragma once
// Reading a file the setup needs whole (a licence text, a side picture), and replacing a file
// whole (the registry file, the setup data the authoring tool writes).

#include <QByteArray>
#include <QString>
#include <optional>

// Licence texts and side pictures are far smaller; a larger file is refused before it is read.
inline constexpr qint64 kMaxWholeFileBytes = 32LL * 1024 * 1024;

// The file's bytes; throws ESetupError naming the file when it cannot be opened or read, or when
// it holds more than kMaxWholeFileBytes. Memory grows with what is really read, never with the
// size the file system reports.
QByteArray ReadWholeFile(const QString& path);

// Replaces the file with `bytes` (QSaveFile): they are written to a temporary file beside it,
// synced to the disk and renamed over it, so that a reader finds the former file or the new one,
// never a part of either. A replaced file keeps its permissions; the folder is not made here.
// nullopt when the file was replaced; else the reason, and the file is as it was.
[[nodiscard]] std::optional<QString> ReplaceWholeFile(const QString& path, const QByteArray& bytes);
