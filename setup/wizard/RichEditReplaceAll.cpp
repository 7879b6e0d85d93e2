#include "wizard/RichEditReplaceAll.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void RichEditReplaceAll(QTextEdit& box, const QString& find, const QString& replacement) {
  QTextDocument& document = *box.document();
  if (!find.isEmpty()) {
    QTextCursor editing(&document);
    editing.beginEditBlock();
    int from = 0;
    for (;;) {
      QTextCursor found = document.find(find, from);
      if (found.isNull()) break;
      found.insertText(replacement);
      from = found.position();
    }
    editing.endEditBlock();
  }
  QTextCursor start(&document);
  start.movePosition(QTextCursor::Start);
  box.setTextCursor(start);
  box.ensureCursorVisible();
}
