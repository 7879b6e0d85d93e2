#pragma once
// The window that shows an installation under way and how it ended.

#include <QWidget>

class QLabel;
class QProgressBar;

// The small window that shows an installation under way. It cannot be closed while busy: an
// installation stopped half-way would be undone anyway, and the user could not tell.
class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(const QString& descriptionName, QWidget* parent = nullptr);

  void ShowStep(int done, int total, const QString& step);
  // The installation ended; the window may be closed.
  void ShowFinished(const QString& heading, const QString& text);

  QString HeadingText() const;

  QString StepText() const;
  int ProgressValue() const;
  int ProgressMaximum() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // A long failure message wraps and the window grows to show it whole.
  void FitHeight();

  QLabel* heading_;
  QLabel* step_;
  QProgressBar* bar_;
  bool busy_ = true;
};
