/*
 * Builds the error and question boxes and runs them modally for the wizard. Both kinds go through
 * MakeBox, which sets the title and the plain-text format, and the box places itself when it is
 * shown. The Make functions return a box that is not yet shown, so a caller can inspect it or run
 * it itself; QtMessageBoxes runs it at once and destroys it after the answer.
 */
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

QString BoxTitle(QWidget* parent) {
  return parent != nullptr ? parent->window()->windowTitle() : QApplication::applicationName();
}

// Qt centres a dialog on its parent's geometry even while the parent is hidden, which puts a
// start-up error box near the screen's top-left corner when no window manager places it.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // the box takes its final size here
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner != nullptr && owner->isVisible()) {
      area = owner->frameGeometry();
    } else if (const QScreen* display = owner != nullptr ? owner->screen() : screen()) {
      area = display->availableGeometry();
    }
    // On a 1920 x 1080 area at the origin the centre is (959, 539); a 400 x 200 frame has its own
    // at (199, 99), so the box moves to (760, 440).
    if (area.isValid()) move(area.center() - QRect(QPoint(), frameGeometry().size()).center());
  }
};

std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, QWidget* parent, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
  auto box = std::make_unique<CentredBox>(icon, BoxTitle(parent), text, buttons, parent);
  box->setTextFormat(Qt::PlainText);
  box->setAccessibleName(box->windowTitle());
  return box;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text,
                                          const QString& detail) {
  auto box = MakeBox(QMessageBox::Critical, parent, text, QMessageBox::Ok);
  if (!detail.isEmpty()) box->setDetailedText(detail);
  return box;
}

std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const QString& text) {
  auto box = MakeBox(QMessageBox::Question, parent, text, QMessageBox::Yes | QMessageBox::No);
  // Pressing Enter on an untouched box therefore answers No.
  box->setDefaultButton(QMessageBox::No);
  return box;
}

void QtMessageBoxes::ShowError(QWidget* parent, const QString& text, const QString& detail) {
  MakeErrorBox(parent, text, detail)->exec();
}

bool QtMessageBoxes::Confirm(QWidget* parent, const QString& text) {
  // A result other than Yes counts as a refusal.
  return MakeQuestionBox(parent, text)->exec() == QMessageBox::Yes;
}
