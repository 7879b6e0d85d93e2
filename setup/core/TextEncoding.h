#pragma once
// Decoding setup texts: UTF-8, else Windows-1252.

#include <QByteArrayView>
#include <QString>

// Setup texts come from files written on Windows desktops: UTF-8 where the bytes are valid UTF-8,
// otherwise the Windows-1252 code page.
QString DecodeSetupText(QByteArrayView bytes);

QString DecodeWindows1252(QByteArrayView bytes);
