#pragma once
// The welcome page with the language list.

#include <functional>

#include "wizard/frWizardBase.h"

class QComboBox;
class QLabel;

class TfrmWelcome : public TfrmWizardBase {
  Q_OBJECT

 public:
  explicit TfrmWelcome(QWidget* parent);

  void SetLanguage(std::int32_t languageId) override;
  void FrameResize() override;

  QLabel* lWelcome1;
  QLabel* lWelcome2;
  QLabel* lWelcome3;
  QLabel* lWelcome4;
  QComboBox* cbLanguage;
  std::function<void()> OnLanguageChange;

  void cbLanguageChange(int index);
};
