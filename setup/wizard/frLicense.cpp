#include "wizard/frLicense.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

#include "core/HandOff.h"
#include "core/LicenceFiles.h"
#include "core/Languages.h"
#include "core/SetupError.h"
#include "core/WholeFile.h"
#include "platform/RtfReader.h"
#include "wizard/RichEditReplaceAll.h"

TfrmLicense::TfrmLicense(QWidget* parent)
    : TfrmWizardBase(Page_License, parent),
      Panel1(new QWidget(this)),
      lLicense1(new QLabel(Panel1)),
      RichEdit1(new QTextEdit(this)),
      Panel2(new QWidget(this)),
      rbAccept(new QRadioButton(Panel2)),
      rbDoNotAccept(new QRadioButton(Panel2)) {
  setObjectName(QStringLiteral("frmLicense"));
  Panel1->setObjectName(QStringLiteral("Panel1"));
  lLicense1->setObjectName(QStringLiteral("lLicense1"));
  lLicense1->setTextFormat(Qt::PlainText);
  lLicense1->setWordWrap(true);
  lLicense1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lLicense1->move(8, 8);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(true);
  RichEdit1->setTabChangesFocus(true);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines break between words only: Qt's fallback of breaking a word longer than the line
  // anywhere lays such a word out in time that grows with its square, and a licence of one long
  // word would keep the wizard busy for minutes. Such a word scrolls sideways instead.
  RichEdit1->setWordWrapMode(QTextOption::WordWrap);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  rbAccept->setObjectName(QStringLiteral("rbAccept"));
  rbAccept->setGeometry(8, 9, 409, rbAccept->sizeHint().height());
  rbDoNotAccept->setObjectName(QStringLiteral("rbDoNotAccept"));
  rbDoNotAccept->setGeometry(8, 33, 385, rbDoNotAccept->sizeHint().height());
  // Selected before the requests exist, so nothing is raised.
  rbDoNotAccept->setChecked(true);
  // Toggling covers the mouse and the arrow keys alike.
  connect(rbAccept, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rbAcceptClick();
  });
  connect(rbDoNotAccept, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rbDoNotAcceptClick();
  });
}

void TfrmLicense::SetLanguage(std::int32_t languageId) {
  TfrmWizardBase::SetLanguage(languageId);
  lLicense1->setText(PageText(u"License1"));
  RichEdit1->setAccessibleName(lLicense1->text());
  rbAccept->setText(PageText(u"Accept"));
  rbDoNotAccept->setText(PageText(u"DoNotAccept"));
  RichEdit1->clear();
  LoadLicence();
  // Loading and replacing are not the user's edits.
  RichEdit1->document()->clearUndoRedoStacks();
  FrameResize();
}

void TfrmLicense::LoadLicence() {
  if (SetupData == nullptr) return;
  GetLicenseFileName();
  // Where the copy could not be made (a read-only folder), the neutral text itself serves.
  const QString source = LicenceTextSource(SourceDir, *SetupData, Language());
  ReadLicenceText(ReadWholeFile(source, kMaxLicenceBytes), *RichEdit1->document());
  if (!RichEditReplaceAll(*RichEdit1, QStringLiteral("%CompanyName%"), CompanyName,
                          kMaxLicenceLength) ||
      !RichEditReplaceAll(*RichEdit1, QStringLiteral("%AppName%"), AppName, kMaxLicenceLength)) {
    RichEdit1->clear();
    throw ESetupError(
        QStringLiteral("The licence text \"%1\" would grow past %2 characters once "
                       "the company and application names are filled in.")
            .arg(QDir::toNativeSeparators(source), QString::number(kMaxLicenceLength)));
  }
}

QString TfrmLicense::GetLicenseFileName() const {
  const QString neutral = JoinPath(SourceDir, kNeutralLicenceName);
  if (SetupData == nullptr) return neutral;
  const QString path = LicenceFileName(SourceDir, *SetupData, Language());
  if (!QFile::exists(path)) QFile::copy(neutral, path);  // never overwrites; a failure is ignored
  return path;
}

void TfrmLicense::SetReadOnly(bool readOnly) {
  TfrmWizardBase::SetReadOnly(readOnly);
  RichEdit1->setReadOnly(readOnly);
}

void TfrmLicense::FrameResize() {
  PlaceChild(Panel1, 0, 0, width(), 73);
  PlaceChild(Panel2, 0, height() - 58, width(), 58);
  PlaceChild(RichEdit1, 0, 73, width(), height() - 73 - 58);
  PlaceChild(lLicense1, 8, 8, Panel1->width() - 8, Panel1->height() - 8);
  PlaceChild(rbAccept, 8, 9, 409, rbAccept->height());
  PlaceChild(rbDoNotAccept, 8, 33, 385, rbDoNotAccept->height());
}

void TfrmLicense::rbAcceptClick() {
  if (OnAccept) OnAccept();
}

void TfrmLicense::rbDoNotAcceptClick() {
  if (OnDecline) OnDecline();
}
