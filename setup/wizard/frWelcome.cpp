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
  const int labelWidth = width() - 8;
  lWelcome1->setGeometry(lWelcome1->x(), 6, labelWidth, WrappedHeight(*lWelcome1, labelWidth));
  lWelcome2->setGeometry(lWelcome2->x(), lWelcome1->y() + lWelcome1->height() + 8, labelWidth,
                         WrappedHeight(*lWelcome2, labelWidth));
  lWelcome3->setGeometry(lWelcome3->x(), lWelcome2->y() + lWelcome2->height() + 8, labelWidth,
                         WrappedHeight(*lWelcome3, labelWidth));
  lWelcome4->resize(lWelcome4->sizeHint());
  lWelcome4->move(lWelcome4->x(), height() - lWelcome4->height() - 26);
  cbLanguage->move(lWelcome4->x() + lWelcome4->width() + 4, lWelcome4->y() - 5);
}

void TfrmWelcome::cbLanguageChange(int index) {
  if (index < 0) return;
  if (LanguageManager != nullptr) {
    LanguageManager->SetCurrentLanguage(cbLanguage->itemData(index).toInt());
  }
  if (OnLanguageChange) OnLanguageChange();
}
