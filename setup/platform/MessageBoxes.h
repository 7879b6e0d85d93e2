#pragma once

#include <QString>

class QWidget;

// The setup's message boxes; tests put in a scripted stand-in.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // An error with a single OK button; returns when the user has dismissed it.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
};

class QtMessageBoxes : public MessageBoxes {
 public:
  void ShowError(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text) override;
};
