#pragma once
// Replacing a word everywhere in the licence box's text.

#include <QString>
#include <limits>

class QTextEdit;

// Replaces every occurrence of `find` (any letter case, anywhere in a word, within one paragraph)
// by `replacement`, searching on behind each inserted replacement so that it is never searched
// again; then puts the caret at the start and shows the beginning of the text. An empty `find`
// changes nothing. Each paragraph's text is searched once, so the cost grows with the text and
// the replacements, not with their product.
// False, with the text unchanged, when the replacements would make the text longer than
// `maxLength` characters.
bool RichEditReplaceAll(QTextEdit& box, const QString& find, const QString& replacement,
                        qsizetype maxLength = std::numeric_limits<qsizetype>::max());
