#pragma once
// Reading licence texts: the RTF subset desktop word processors write, or plain text.

#include <QByteArrayView>
#include <QtGlobal>
#include <cstddef>

#include "core/LicenceFiles.h"

class QTextDocument;

// The names filled into a licence may not make it longer than this many characters.
inline constexpr qsizetype kMaxLicenceLength = 2 * kMaxLicenceBytes;

bool LooksLikeRtf(QByteArrayView bytes);

// Word processors nest a few dozen groups at most; deeper nesting is refused.
inline constexpr std::size_t kMaxRtfGroupDepth = 512;

// Replaces the document's content with the text of an RTF file: paragraphs, line breaks, tabs,
// bold, italic, underline and font sizes. Tables of fonts, colours and styles, document
// information, pictures, objects and every group marked as ignorable are skipped. Malformed input
// (unbalanced braces, unknown words, a cut-off end) is read as far as it goes. The one failure is
// groups nested deeper than kMaxRtfGroupDepth, which raises ESetupError.
void ReadRtf(QByteArrayView bytes, QTextDocument& document);

// RTF as rich text, anything else as plain text (UTF-8 when valid, else Windows-1252).
void ReadLicenceText(QByteArrayView bytes, QTextDocument& document);
