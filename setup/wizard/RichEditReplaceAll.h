#pragma once

#include <QString>

class QTextEdit;

// Replaces every occurrence of `find` (any letter case, anywhere in a word) by `replacement`,
// searching on behind each inserted replacement so that it is never searched again; then puts
// the caret at the start and shows the beginning of the text. An empty `find` changes nothing.
void RichEditReplaceAll(QTextEdit& box, const QString& find, const QString& replacement);
