#include "wizard/RichEditReplaceAll.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

namespace {

// Where `find` starts in the document, in order, searched as QTextDocument::find searches (a
// no-break space matches a space) but reading each paragraph's text only once.
std::vector<int> Occurrences(const QTextDocument& document, const QString& find) {
  std::vector<int> found;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString text = block.text();
    text.replace(QChar::Nbsp, u' ');
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, at + find.size(), Qt::CaseInsensitive)) {
      found.push_back(block.position() + static_cast<int>(at));
    }
  }
  return found;
}

}  // namespace

bool RichEditReplaceAll(QTextEdit& box, const QString& find, const QString& replacement,
                        qsizetype maxLength) {
  QTextDocument& document = *box.document();
  if (!find.isEmpty()) {
    const std::vector<int> found = Occurrences(document, find);
    const qsizetype growth = replacement.size() - find.size();
    if (growth > 0 &&
        static_cast<qsizetype>(found.size()) > (maxLength - document.characterCount()) / growth) {
      return false;
    }
    QTextCursor editing(&document);
    editing.beginEditBlock();
    // From the end backwards, so that the positions still to be replaced stay where they were.
    for (auto at = found.rbegin(); at != found.rend(); ++at) {
      QTextCursor match(&document);
      match.setPosition(*at);
      match.setPosition(*at + static_cast<int>(find.size()), QTextCursor::KeepAnchor);
      match.insertText(replacement);
    }
    editing.endEditBlock();
  }
  QTextCursor start(&document);
  start.movePosition(QTextCursor::Start);
  box.setTextCursor(start);
  box.ensureCursorVisible();
  return true;
}
