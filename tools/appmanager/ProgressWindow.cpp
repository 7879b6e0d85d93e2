#include "ProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(const QString& descriptionName, QWidget* parent)
    : QWidget(parent),
      heading_(new QLabel(QStringLiteral("Installing from %1").arg(descriptionName), this)),
      step_(new QLabel(QStringLiteral("Starting"), this)),
      bar_(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Application Manager"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  heading_->setAccessibleName(QStringLiteral("Installation"));
  step_->setAccessibleName(QStringLiteral("Current step"));
  bar_->setAccessibleName(QStringLiteral("Installation progress"));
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
  setFixedSize(380, sizeHint().height());
}

void ProgressWindow::ShowStep(int done, int total, const QString& step) {
  bar_->setRange(0, total);
  bar_->setValue(done);
  step_->setText(step);
}

void ProgressWindow::ShowFinished(const QString& text) {
  busy_ = false;
  step_->setText(text);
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

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
  } else {
    event->accept();
  }
}
