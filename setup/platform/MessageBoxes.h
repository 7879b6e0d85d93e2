#pragma once
// The setup's message boxes behind an interface that tests answer.

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// The setup's message boxes, behind an interface so that a scripted stand-in can answer them.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // An error with a single OK button and, when `detail` is not empty, that text behind the box's
  // details button; returns when the user has dismissed it.
  virtual void ShowError(QWidget* parent, const QString& text, const QString& detail) = 0;
  void ShowError(QWidget* parent, const QString& text) { ShowError(parent, text, QString()); }
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
};

class QtMessageBoxes : public MessageBoxes {
 public:
  using MessageBoxes::ShowError;
  void ShowError(QWidget* parent, const QString& text, const QString& detail) override;
  bool Confirm(QWidget* parent, const QString& text) override;
};

// The boxes QtMessageBoxes shows, not yet shown. Their texts are plain text, whatever they hold;
// their standard buttons speak the language of the installed Qt translation. When shown they
// centre themselves on the parent's window, or on the screen while that window is hidden.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text,
                                          const QString& detail = QString());
std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const QString& text);
