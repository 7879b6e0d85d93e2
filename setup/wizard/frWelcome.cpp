#include "wizard/frWelcome.h"

#include <QComboBox>
#include <QLabel>

#include "core/Languages.h"

TfrmWelcome::TfrmWelcome(QWidget* parent)
    : TfrmWizardBase(Page_Welcome, parent),
      lWelcome1(WrappedLabel(this, "lWelcome1", 8, 8)),
      lWelcome2(WrappedLabel(this, "lWelcome2", 8, 112)),
      lWelcome3(WrappedLabel(this, "lWelcome3", 8, 216)),
      lWelcome4(new QLabel(this)),
      cbLanguage(new QComboBox(this)) {
  setObjectName(QStringLiteral("frmWelcome"));
  lWelcome4->setObjectName(QStringLiteral("lWelcome4"));
  lWelcome4->setTextFormat(Qt::PlainText);
  lWelcome4->move(8, 264);
  cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
  cbLanguage->setEditable(false);
  cbLanguage->setGeometry(224, 256, 145, cbLanguage->sizeHint().height());
  lWelcome4->setBuddy(cbLanguage);
  connect(cbLanguage, &QComboBox::activated, this, &TfrmWelcome::cbLanguageChange);
}

void TfrmWelcome::SetLanguage(std::int32_t languageId) {
  TfrmWizardBase::SetLanguage(languageId);
  lWelcome1->setText(PageText(u"String1"));
  lWelcome2->setText(PageText(u"String2"));
  lWelcome3->setText(PageText(u"String3"));
  lWelcome4->setText(PageText(u"String4"));
  cbLanguage->setAccessibleName(lWelcome4->text());
  FrameResize();
}

void TfrmWelcome::FrameResize() {
  constexpr int kLeft = 8;
  const int labelWidth = width() - 8;
  int top = 6;
  for (QLabel* label : {lWelcome1, lWelcome2, lWelcome3}) {
    const int labelHeight = WrappedHeight(*label, labelWidth);
    PlaceChild(label, kLeft, top, labelWidth, labelHeight);
    top += labelHeight + 8;
  }
  const QSize caption = lWelcome4->sizeHint();
  const int captionTop = height() - caption.height() - 26;
  PlaceChild(lWelcome4, QRect(QPoint(kLeft, captionTop), caption));
  MoveChild(cbLanguage, kLeft + caption.width() + 4, captionTop - 5);
}

void TfrmWelcome::cbLanguageChange(int index) {
  if (index < 0) return;
  if (LanguageManager != nullptr) {
    // The manager is switched first so that the callback finds the new language current.
    LanguageManager->SetCurrentLanguage(cbLanguage->itemData(index).toInt());
  }
  if (OnLanguageChange) OnLanguageChange();
}
