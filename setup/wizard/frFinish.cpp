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
  constexpr int kLeft = 8;
  const int labelWidth = width() - 10;
  const int firstHeight = WrappedHeight(*lFinish1, labelWidth);
  PlaceChild(lFinish1, kLeft, 8, labelWidth, firstHeight);
  PlaceChild(lFinish2, kLeft, 8 + firstHeight + 8, labelWidth, WrappedHeight(*lFinish2, labelWidth));
}
