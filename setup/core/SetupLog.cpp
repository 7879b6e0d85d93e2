/*
 * Appends lines stamped with UTC time to a text file, flushing each one.
 */
#include "core/SetupLog.h"

#include <QDateTime>

#include "core/SetupError.h"

SetupLog::SetupLog(const QString& fileName) : file_(fileName) {
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    throw ESetupError(QStringLiteral("The log \"%1\" cannot be opened: %2")
                          .arg(fileName, file_.errorString()));
  }
}

void SetupLog::Line(const QString& text) {
  // A default-constructed log never opens its file, so callers can log without asking whether a
  // log was wanted.
  if (!file_.isOpen()) return;
  // One line per entry: a message of several lines is joined.
  QString line = text;
  line.replace(u'\n', u' ');
  const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
  file_.write((stamp + u' ' + line + u'\n').toUtf8());
  file_.flush();
}
