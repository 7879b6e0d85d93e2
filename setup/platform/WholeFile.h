#pragma once
// Reading a file the setup needs whole (a licence text, a side picture).

#include <QByteArray>
#include <QString>

// The file's bytes; throws ESetupError naming the file when it cannot be opened.
QByteArray ReadWholeFile(const QString& path);
