#include "wizard/frFinish.h"

#include <QLabel>

TfrmFinish::TfrmFinish(QWidget* parent)
    : TfrmWizardBase(Page_Finish, parent),
      lFinish1(WrappedLabel(this, "lFinish1", 8, 8)),
      lFinish2(WrappedLabel(this, "lFinish2", 8, 24)) {
  setObjectName(QStringLiteral("frmFinish"));
}

void TfrmFinish::SetLanguage(std::int32_t languageId) {
  TfrmWizardBase::SetLanguage(languageId);
  lFinish1->setText(PageText(u"String1"));
  lFinish2->setText(PageText(u"String2"));
  FrameResize();
}

void TfrmFinish::FrameResize() {
  const int labelWidth = width() - 10;
  lFinish1->setGeometry(lFinish1->x(), 8, labelWidth, WrappedHeight(*lFinish1, labelWidth));
  lFinish2->setGeometry(lFinish2->x(), lFinish1->y() + lFinish1->height() + 8, labelWidth,
                        WrappedHeight(*lFinish2, labelWidth));
}
