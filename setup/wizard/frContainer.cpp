#include "wizard/frContainer.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/Languages.h"
#include "platform/SidePicture.h"
#include "wizard/frFinish.h"
#include "wizard/frLicense.h"
#include "wizard/frWelcome.h"

namespace {

constexpr int kPageBorder = 5;

QWidget* PlainPanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

// Buttons act only when clicked or pressed with the space bar while they have the focus.
QPushButton* WizardButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setDefault(false);
  button->resize(TfrmContainter::kButtonWidth, TfrmContainter::kButtonHeight);
  return button;
}

}  // namespace

// The member initialisers run in the header's declaration order, so each panel exists before the
// widgets that take it as parent. Qt's parent ownership then frees them along with the frame.
TfrmContainter::TfrmContainter(QWidget* parent)
    : QWidget(parent),
      TopPanel(new QFrame(this)),
      lTopString(new QLabel(TopPanel)),
      Panel3(PlainPanel(this, "Panel3")),
      Image1(new QLabel(Panel3)),
      pContainer(PlainPanel(Panel3, "pContainer")),
      Panel2(PlainPanel(this, "Panel2")),
      lbAppName1(new QLabel(QStringLiteral("Orvelle Installer"), Panel2)),
      Bevel(new QFrame(Panel2)),
      Panel1(PlainPanel(Panel2, "Panel1")),
      Panel4(PlainPanel(Panel1, "Panel4")),
      btBack(WizardButton(Panel4, "btBack")),
      btNext(WizardButton(Panel4, "btNext")),
      btFinish(WizardButton(Panel4, "btFinish")),
      btCancel(WizardButton(Panel4, "btCancel")) {
  setObjectName(QStringLiteral("frmContainter"));
  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  TopPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  TopPanel->setAutoFillBackground(true);
  QPalette white = TopPanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  TopPanel->setPalette(white);
  lTopString->setObjectName(QStringLiteral("lTopString"));
  lTopString->setTextFormat(Qt::PlainText);
  QFont bold = lTopString->font();
  bold.setBold(true);
  lTopString->setFont(bold);
  lTopString->move(16, 16);

  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap::fromImage(BuiltInSidePicture()));

  lbAppName1->setObjectName(QStringLiteral("lbAppName1"));
  lbAppName1->setTextFormat(Qt::PlainText);
  // Disabling the label only makes it draw greyed; it takes no input anyway.
  lbAppName1->setEnabled(false);
  lbAppName1->move(kGap, 2);
  lbAppName1->resize(lbAppName1->sizeHint());
  Bevel->setObjectName(QStringLiteral("Bevel"));
  Bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  setTabOrder(btBack, btNext);
  setTabOrder(btNext, btFinish);
  setTabOrder(btFinish, btCancel);
  // Where UpdateButtons puts them on a middle page, so that hidden buttons sit in the bar too.
  btBack->move(kCancelLeft - 2 * (kGap + kButtonWidth), kButtonTop);
  btNext->move(kCancelLeft - kGap - kButtonWidth, kButtonTop);
  btFinish->move(kCancelLeft - kGap - kButtonWidth, kButtonTop);
  // The guard is looked up at click time, so it can be assigned after construction.
  connect(btBack, &QPushButton::clicked, this, [this] { RunGuarded([this] { btBackClick(); }); });
  connect(btNext, &QPushButton::clicked, this, [this] { RunGuarded([this] { btNextClick(); }); });
  connect(btFinish, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btFinishClick(); }); });
  connect(btCancel, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btCancelClick(); }); });

  CreatePages();
  // A hidden widget gets no resize event until it is shown, so the first layout is done by hand.
  LayoutParts();
}

// The order here fixes the indexes that SetSetupData removes by. The two licence callbacks switch
// whichever forward button is showing as the user changes the choice.
void TfrmContainter::CreatePages() {
  AddPage(new TfrmWelcome(pContainer));
  auto* license = new TfrmLicense(pContainer);
  license->OnAccept = [this] { EnableNext(); };
  license->OnDecline = [this] { DisableNext(); };
  AddPage(license);
  AddPage(new TfrmFinish(pContainer));
}

void TfrmContainter::AddPage(TfrmWizardBase* page) {
  page->setGeometry(
      pContainer->rect().adjusted(kPageBorder, kPageBorder, -kPageBorder, -kPageBorder));
  page->hide();
  pages_.push_back(page);
}

// Deleting a page also detaches it from its Qt parent, so it is not freed twice. The page index is
// not adjusted here; the caller has to show a valid page afterwards.
void TfrmContainter::RemovePage(std::size_t index) {
  if (index >= pages_.size()) return;
  delete pages_[index];
  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TfrmContainter::SetStyle(std::uint8_t style) {
  style_ = style;
  if (style == 0) TopPanel->hide();
  if (style == 1) TopPanel->show();
  LayoutParts();
}

void TfrmContainter::SetSetupData(const TScrambeledMemIniFile* setupData) {
  setupData_ = setupData;
  for (auto* page : pages_) page->SetSetupData(setupData);
  const auto use = [&](ScreenPart page) {
    return setupData->ReadInteger(u"General", PageSwitchKey(page), 0) != 0;
  };
  // From the last page on, so that the pages not yet looked at keep their places.
  for (auto page = kWizardPages.rbegin(); page != kWizardPages.rend(); ++page) {
    if (!use(*page)) RemovePage(static_cast<std::size_t>(*page - Page_Welcome));
  }
  UpdateButtons();
  if (!pages_.empty()) {
    ShowPage(0);
  } else if (OnFinish) {
    OnFinish();
  }
}

void TfrmContainter::SetSourceDir(const QString& sourceDir) {
  for (auto* page : pages_) page->SetSourceDir(sourceDir);
}

void TfrmContainter::SetCompanyName(const QString& companyName) {
  for (auto* page : pages_) page->SetCompanyName(companyName);
}

void TfrmContainter::SetAppName(const QString& appName) {
  for (auto* page : pages_) page->SetAppName(appName);
}

void TfrmContainter::SetSidePicture(const QImage& picture) {
  Image1->setPixmap(QPixmap::fromImage(picture));
}

void TfrmContainter::SetLanguage(std::int32_t languageId) {
  language_ = languageId;
  if (setupData_ != nullptr) {
    btBack->setText(LanguageText(*setupData_, language_, TextKeyOf(Part_Buttons, u"BackBtn")));
    btNext->setText(LanguageText(*setupData_, language_, TextKeyOf(Part_Buttons, u"NextBtn")));
    btFinish->setText(LanguageText(*setupData_, language_, TextKeyOf(Part_Buttons, u"FinishBtn")));
    btCancel->setText(LanguageText(*setupData_, language_, TextKeyOf(Part_Buttons, u"CancelBtn")));
    FitButtons();
  }
  UpdateTopString();
  for (auto* page : pages_) page->SetLanguage(languageId);
}

void TfrmContainter::SetLanguageManager(TLanguageManager* manager) {
  languageManager_ = manager;
  for (auto* page : pages_) page->SetLanguageManager(manager);
  if (pages_.empty() || pages_.front()->PageKind() != Page_Welcome) return;
  auto* welcome = static_cast<TfrmWelcome*>(pages_.front());
  welcome->OnLanguageChange = OnLanguageChange;
  const auto hideList = [welcome] {
    welcome->cbLanguage->hide();
    welcome->lWelcome4->hide();
  };
  if (manager == nullptr || manager->Languages().Count() < 2) return hideList();
  QComboBox& list = *welcome->cbLanguage;
  list.clear();
  int selected = -1;
  for (std::size_t i = 0; i < manager->Languages().Count(); ++i) {
    const TLanguageItem& item = manager->Languages().Items(i);
    if (item.LanguageId == 0) continue;
    list.addItem(item.DisplayName(), item.LanguageId);
    if (item.LanguageId == manager->CurrentLanguage()) selected = list.count() - 1;
  }
  list.setCurrentIndex(selected);
  if (list.count() <= 1) hideList();
}

// An index outside the pages is ignored, so stepping back from the first page or on from the last
// does nothing. The index is stored before the header and buttons are refreshed because both read
// it.
void TfrmContainter::ShowPage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setVisible(static_cast<int>(i) == index);
  }
  pageIndex_ = index;
  UpdateTopString();
  pages_[static_cast<std::size_t>(index)]->SetReadOnly(false);
  UpdateButtons();
}

void TfrmContainter::RunGuarded(const std::function<void()>& handler) {
  if (Guard) {
    Guard(handler);
  } else {
    handler();
  }
}

void TfrmContainter::FitButtons() {
  int width = kButtonWidth;
  for (const QPushButton* button : {btBack, btNext, btFinish, btCancel}) {
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    width = std::max(width, text + 2 * kCaptionRoom);
  }
  buttonWidth_ = std::min(width, kMaxButtonWidth);
  for (QPushButton* button : {btBack, btNext, btFinish, btCancel}) {
    button->resize(buttonWidth_, kButtonHeight);
  }
  MoveChild(btCancel, kCancelRight - buttonWidth_, kButtonTop);
  UpdateButtons();
}

void TfrmContainter::UpdateTopString() {
  if (pages_.empty() || setupData_ == nullptr) return;
  const auto* page = pages_[static_cast<std::size_t>(pageIndex_)];
  lTopString->setText(LanguageText(*setupData_, language_, TextKeyOf(page->PageKind(), u"TopString")));
  PlaceChild(lTopString, QRect(QPoint(16, 16), lTopString->sizeHint()));
}

void TfrmContainter::UpdateButtons() {
  const int count = static_cast<int>(pages_.size());
  const int i = pageIndex_;
  // Places are reckoned left to right (PlaceChild mirrors them): each button left of the one
  // at `neighbourX`; returns the button's own x.
  const int cancelX = kCancelRight - buttonWidth_;
  const auto leftOf = [this](QPushButton* button, int neighbourX) {
    const int x = neighbourX - kGap - buttonWidth_;
    MoveChild(button, x, kButtonTop);
    return x;
  };
  if (count == 0) {
    // Only a finish request that failed leaves an empty wizard open: Finish tries again.
    btBack->hide();
    btNext->hide();
    btFinish->show();
    btFinish->setEnabled(true);
    leftOf(btFinish, cancelX);
    return;
  }
  if (i == 0) {
    btBack->hide();
    btNext->show();
    btNext->setEnabled(CanGoNext());
    btFinish->hide();
    leftOf(btNext, cancelX);
  }
  if (i == count - 1) {
    btBack->setVisible(i != 0);
    btNext->hide();
    btFinish->show();
    btFinish->setEnabled(CanFinish());
    leftOf(btBack, leftOf(btFinish, cancelX));
  }
  if (i > 0 && i < count - 1) {
    btBack->show();
    btNext->show();
    btNext->setEnabled(CanGoNext());
    btFinish->hide();
    leftOf(btBack, leftOf(btNext, cancelX));
  }
  btCancel->show();
  btCancel->setEnabled(true);
}

const TfrmLicense* TfrmContainter::ShownLicensePage() const {
  if (pages_.empty()) return nullptr;
  const auto* page = pages_[static_cast<std::size_t>(pageIndex_)];
  return page->PageKind() == Page_License ? static_cast<const TfrmLicense*>(page) : nullptr;
}

bool TfrmContainter::DeclineShown() const {
  const TfrmLicense* license = ShownLicensePage();
  return license != nullptr && license->rbDoNotAccept->isChecked();
}

bool TfrmContainter::CanGoNext() const {
  return !DeclineShown();
}

bool TfrmContainter::CanFinish() const {
  return btFinish->isHidden() || !DeclineShown();
}

void TfrmContainter::EnableNext() {
  // isHidden reports the explicit hide, so this also works before the window is on screen. Finish
  // takes Next's place when the licence is the last page.
  if (!btNext->isHidden()) {
    btNext->setEnabled(true);
  } else if (!btFinish->isHidden()) {
    btFinish->setEnabled(true);
  }
}

void TfrmContainter::DisableNext() {
  if (!btNext->isHidden()) {
    btNext->setEnabled(false);
  } else if (!btFinish->isHidden()) {
    btFinish->setEnabled(false);
  }
}

void TfrmContainter::btBackClick() {
  ShowPage(pageIndex_ - 1);
}

void TfrmContainter::btNextClick() {
  ShowPage(pageIndex_ + 1);
  UpdateButtons();
}

void TfrmContainter::btFinishClick() {
  if (OnFinish) OnFinish();
}

void TfrmContainter::btCancelClick() {
  if (OnCancel) OnCancel();
}

void TfrmContainter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutParts();
}

void TfrmContainter::LayoutParts() {
  const int w = width();
  const int h = height();
  const int top = TopPanel->isHidden() ? 0 : kTopPanelHeight;
  PlaceChild(TopPanel, 0, 0, w, kTopPanelHeight);
  MoveChild(lTopString, 16, 16);
  PlaceChild(Panel2, 0, h - kBottomPanelHeight, w, kBottomPanelHeight);
  PlaceChild(Panel3, 0, top, w, h - kBottomPanelHeight - top);
  PlaceChild(Image1, 0, 0, kImageWidth, Panel3->height());
  PlaceChild(pContainer, kImageWidth, 0, w - kImageWidth, Panel3->height());
  const QRect pageArea =
      pContainer->rect().adjusted(kPageBorder, kPageBorder, -kPageBorder, -kPageBorder);
  for (auto* page : pages_) PlaceChild(page, pageArea);
  PlaceChild(Panel1, 0, kBottomPanelHeight - kButtonBarHeight, w, kButtonBarHeight);
  PlaceChild(Panel4, w - kButtonPanelWidth, 0, kButtonPanelWidth, kButtonBarHeight);
  MoveChild(btCancel, kCancelRight - buttonWidth_, kButtonTop);
  FrameResize();
}

void TfrmContainter::Relayout() {
  LayoutParts();
  UpdateTopString();
  UpdateButtons();
  for (auto* page : pages_) page->FrameResize();
}

void TfrmContainter::FrameResize() {
  const int left = kGap;
  const int labelWidth = lbAppName1->width();
  MoveChild(lbAppName1, left, 2);
  PlaceChild(Bevel, 2 * left + labelWidth, kButtonTop, Panel2->width() - 3 * left - labelWidth, 2);
}
