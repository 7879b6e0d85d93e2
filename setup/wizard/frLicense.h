#pragma once
// The licence page: the licence text and the accept and decline choices.

#include <functional>

#include "wizard/frWizardBase.h"

class QLabel;
class QRadioButton;
class QTextEdit;
class QWidget;

class TfrmLicense : public TfrmWizardBase {
  Q_OBJECT

 public:
  explicit TfrmLicense(QWidget* parent);

  void SetLanguage(std::int32_t languageId) override;
  void SetReadOnly(bool readOnly) override;
  void FrameResize() override;
  // The language's licence file in the program folder, made from the neutral one when missing.
  QString GetLicenseFileName() const;

  QWidget* Panel1;
  QLabel* lLicense1;
  QTextEdit* RichEdit1;
  QWidget* Panel2;
  QRadioButton* rbAccept;
  QRadioButton* rbDoNotAccept;
  std::function<void()> OnAccept;
  std::function<void()> OnDecline;

  void rbAcceptClick();
  void rbDoNotAcceptClick();

 private:
  void LoadLicence();
};
