#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString BoxTitle(QWidget* parent) {
  return parent != nullptr ? parent->window()->windowTitle() : QApplication::applicationName();
}

}  // namespace

void QtMessageBoxes::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, BoxTitle(parent), text, QMessageBox::Ok, parent);
  box.setAccessibleName(box.windowTitle());
  box.exec();
}

bool QtMessageBoxes::Confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, BoxTitle(parent), text, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}
