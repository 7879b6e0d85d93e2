#pragma once
// The setup's failure type, carrying the message the user reads.

#include <QString>
#include <stdexcept>

// The setup's one failure type: the message is what the user gets to read.
class ESetupError : public std::runtime_error {
 public:
  explicit ESetupError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}

  const QString& Message() const { return message_; }

 private:
  QString message_;
};
