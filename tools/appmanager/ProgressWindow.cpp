/*
 * Shows an installation's steps, then its outcome, in a small window of fixed width whose height
 * follows its text. It starts out busy and refuses to close; ShowFinished lifts that, and
 * ShowInstalled builds on it by swapping the bar for two buttons. Either button, like Escape, ends
 * in close(), so closeEvent is the one place that calls OnClosed.
 */
#include "ProgressWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(const QString& descriptionName, QWidget* parent)
    : QWidget(parent),
      heading_(new QLabel(QStringLiteral("Installing from %1").arg(descriptionName), this)),
      step_(new QLabel(QStringLiteral("Starting"), this)),
      bar_(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Application Manager"));
  // With CustomizeWindowHint only the hints named here apply, so the title bar is asked for
  // without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  heading_->setAccessibleName(QStringLiteral("Installation"));
  step_->setAccessibleName(QStringLiteral("Current step"));
  bar_->setAccessibleName(QStringLiteral("Installation progress"));
  // A range of 0 to 0 would make the bar show an endless busy animation; 0 to 1 shows it empty
  // until the first step.
  bar_->setRange(0, 1);
  bar_->setValue(0);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 16);
  layout->setSpacing(8);
  layout->addWidget(heading_);
  layout->addWidget(step_);
  layout->addWidget(bar_);
  step_->setWordWrap(true);
  // The size must be settled before the window is centred, since the move below uses its
  // rectangle.
  FitHeight();
  // Centred, also where no window manager places it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void ProgressWindow::ShowStep(int done, int total, const QString& step) {
  bar_->setRange(0, total);
  bar_->setValue(done);
  step_->setText(step);
}

void ProgressWindow::ShowFinished(const QString& heading, const QString& text) {
  busy_ = false;
  heading_->setText(heading);
  step_->setText(text);
  FitHeight();
}

// Meant to be called once: each call would add another pair of buttons. The function `start` must
// not be empty, as the click calls it unchecked.
void ProgressWindow::ShowInstalled(const QString& heading, const QString& text,
                                   const QString& startCaption, std::function<void()> start) {
  ShowFinished(heading, text);
  bar_->hide();
  step_->setAccessibleName(QStringLiteral("Where to find it"));
  start_ = new QPushButton(startCaption, this);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start_);
  buttons->addWidget(close_);
  // The cast relies on the constructor having set a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
  // Children made after the window was shown stay hidden until told, and the layout skips them.
  start_->show();
  close_->show();
  connect(start_, &QPushButton::clicked, this, [this, start = std::move(start)] {
    start();
    close();
  });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  // Enter closes: the window that stays must never hold a person up.
  close_->setDefault(true);
  close_->setFocus();
  FitHeight();
}

// The labels wrap, so the height depends on the width and is asked for at the fixed 380 pixels.
// Call this after any change of text or children that may alter the height.
void ProgressWindow::FitHeight() {
  constexpr int kWidth = 380;
  // Children shown or hidden since the last layout count only once the layout is redone.
  layout()->activate();
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth)
                                                   : layout()->totalSizeHint().height();
  setFixedSize(kWidth, height > 0 ? height : sizeHint().height());
}

QString ProgressWindow::HeadingText() const {
  return heading_->text();
}

QString ProgressWindow::StepText() const {
  return step_->text();
}

int ProgressWindow::ProgressValue() const {
  return bar_->value();
}

int ProgressWindow::ProgressMaximum() const {
  return bar_->maximum();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  // The buttons exist only after ShowInstalled; until then keys get the default handling.
  if (close_ != nullptr) {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // When the focus is on no button, Enter falls back to Close.
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      (focused != nullptr ? focused : close_)->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open, whoever asked for the close.
  if (busy_) {
    event->ignore();
  } else {
    event->accept();
    if (OnClosed) OnClosed();
  }
}
