#pragma once
// Reading a file the setup needs whole (a licence text, a side picture).

#include <QByteArray>
#include <QString>

// Licence texts and side pictures are far smaller; a larger file is refused before it is read.
inline constexpr qint64 kMaxWholeFileBytes = 32LL * 1024 * 1024;

// The file's bytes; throws ESetupError naming the file when it cannot be opened or read, or when
// it holds more than kMaxWholeFileBytes. Memory grows with what is really read, never with the
// size the file system reports.
QByteArray ReadWholeFile(const QString& path);
