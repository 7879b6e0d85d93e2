#pragma once
// The window that shows an installation under way and how it ended.

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window that shows an installation under way. It cannot be closed while busy: an
// installation stopped half-way would be undone anyway, and the user could not tell.
class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(const QString& descriptionName, QWidget* parent = nullptr);

  void ShowStep(int done, int total, const QString& step);
  // The installation ended; the window may be closed.
  void ShowFinished(const QString& heading, const QString& text);
  // The installation succeeded: the window stays until it is closed, and offers a button that
  // runs `start` and closes the window.
  void ShowInstalled(const QString& heading, const QString& text, const QString& startCaption,
                     std::function<void()> start);

  QString HeadingText() const;

  QString StepText() const;
  int ProgressValue() const;
  int ProgressMaximum() const;
  // The buttons ShowInstalled adds; nullptr before.
  QPushButton* StartButton() const { return start_; }
  QPushButton* CloseButton() const { return close_; }

  // Runs when the finished window has been closed.
  std::function<void()> OnClosed;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Once finished, Enter presses the focused button (Close at first) and Escape closes.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A long failure message wraps and the window grows to show it whole.
  void FitHeight();

  QLabel* heading_;
  QLabel* step_;
  QProgressBar* bar_;
  QPushButton* start_ = nullptr;
  QPushButton* close_ = nullptr;
  bool busy_ = true;
};
