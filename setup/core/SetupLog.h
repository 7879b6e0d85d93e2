#pragma once
// The log that --log asks for: plain lines appended to a file, each with the time it was written.

#include <QFile>
#include <QString>

// Without a file name every line goes nowhere. Lines are written at once, so a setup that is
// killed leaves what it did up to then.
class SetupLog {
 public:
  SetupLog() = default;
  // Raises ESetupError naming the file when it cannot be opened for appending.
  explicit SetupLog(const QString& fileName);
  SetupLog(const SetupLog&) = delete;
  SetupLog& operator=(const SetupLog&) = delete;

  void Line(const QString& text);

 private:
  QFile file_;
};
