#include "wizard/frWizardBase.h"

#include <QLabel>
#include <QStyle>

#include "core/Languages.h"

TfrmWizardBase::TfrmWizardBase(ScreenPart pageKind, QWidget* parent)
    : QWidget(parent), pageKind_(pageKind) {}

void TfrmWizardBase::SetLanguage(std::int32_t languageId) {
  language_ = languageId;
}

void TfrmWizardBase::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
}

QString TfrmWizardBase::PageText(QStringView name) const {
  if (SetupData == nullptr) return {};
  return LanguageText(*SetupData, language_, TextKeyOf(pageKind_, name));
}

void TfrmWizardBase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FrameResize();
}

void PlaceChild(QWidget* child, const QRect& leftToRight) {
  const QWidget* parent = child->parentWidget();
  child->setGeometry(
      parent == nullptr
          ? leftToRight
          : QStyle::visualRect(parent->layoutDirection(), parent->rect(), leftToRight));
}

void PlaceChild(QWidget* child, int x, int y, int width, int height) {
  PlaceChild(child, QRect(x, y, width, height));
}

void MoveChild(QWidget* child, int x, int y) {
  PlaceChild(child, QRect(QPoint(x, y), child->size()));
}

int WrappedHeight(const QLabel& label, int width) {
  // An empty label still counts as one line of its font.
  if (label.text().isEmpty()) return label.fontMetrics().height();
  return label.heightForWidth(width);
}

QLabel* WrappedLabel(QWidget* parent, const char* objectName, int x, int y) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->move(x, y);
  return label;
}
