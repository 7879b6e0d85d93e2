#pragma once
// The finish page.

#include "wizard/frWizardBase.h"

class QLabel;

class TfrmFinish : public TfrmWizardBase {
  Q_OBJECT

 public:
  explicit TfrmFinish(QWidget* parent);

  void SetLanguage(std::int32_t languageId) override;
  void FrameResize() override;

  QLabel* lFinish1;
  QLabel* lFinish2;
};
