#pragma once
// The wizard container: header, side picture, page area and the navigation buttons.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "wizard/frWizardBase.h"

class QFrame;
class QImage;
class QLabel;
class QPushButton;
class TLanguageManager;
class TScrambeledMemIniFile;
class TfrmLicense;

// The wizard's frame: header band, side picture, branding line and buttons around the pages,
// which it shows one at a time in their fixed order.
class TfrmContainter : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTopPanelHeight = 49;
  static constexpr int kImageWidth = 185;
  static constexpr int kBottomPanelHeight = 56;
  static constexpr int kButtonBarHeight = 41;
  static constexpr int kButtonPanelWidth = 363;
  static constexpr int kButtonWidth = 75;
  static constexpr int kButtonHeight = 25;
  static constexpr int kButtonTop = 8;
  static constexpr int kCancelLeft = 277;
  static constexpr int kGap = 8;
  // Buttons grow for captions that do not fit (German "Fertig stellen") with this much room on each
  // side of the text, keeping Cancel's right edge, the gaps and the bar, up to the width at which
  // Back, Next or Finish, and Cancel still fit in the bar beside each other.
  static constexpr int kCaptionRoom = 10;
  static constexpr int kCancelRight = kCancelLeft + kButtonWidth;
  static constexpr int kMaxButtonWidth = (kCancelRight - 2 * kGap) / 3;

  explicit TfrmContainter(QWidget* parent);

  void SetStyle(std::uint8_t style);
  void SetSetupData(const TScrambeledMemIniFile* setupData);
  void SetSourceDir(const QString& sourceDir);
  void SetCompanyName(const QString& companyName);
  void SetAppName(const QString& appName);
  void SetLanguage(std::int32_t languageId);
  void SetLanguageManager(TLanguageManager* manager);
  void SetSidePicture(const QImage& picture);

  void ShowPage(int index);
  void UpdateButtons();
  bool CanGoNext() const;
  bool CanFinish() const;
  void EnableNext();
  void DisableNext();

  void btBackClick();
  void btNextClick();
  void btFinishClick();
  void btCancelClick();
  void FrameResize();
  int ButtonWidth() const { return buttonWidth_; }
  // Places every part for the current size (also before the frame is first shown).
  void LayoutParts();
  // Everything placed again, after the layout direction changed.
  void Relayout();

  std::uint8_t Style() const { return style_; }
  std::int32_t Language() const { return language_; }
  int PageIndex() const { return pageIndex_; }
  const std::vector<TfrmWizardBase*>& Pages() const { return pages_; }
  // The page of this kind, or nullptr when the setup data switched it off.
  template <typename Page>
  Page* FindPage(ScreenPart kind) const {
    for (TfrmWizardBase* page : pages_) {
      if (page->PageKind() == kind) return static_cast<Page*>(page);
    }
    return nullptr;
  }

  std::function<void()> OnFinish;
  std::function<void()> OnCancel;
  // Handed to the welcome page's language list once it is filled.
  std::function<void()> OnLanguageChange;
  // Runs the button handlers, so that the main window can catch what they throw; unset, they run
  // as they are.
  std::function<void(const std::function<void()>&)> Guard;

  QFrame* TopPanel;
  QLabel* lTopString;
  QWidget* Panel3;
  QLabel* Image1;
  QWidget* pContainer;
  QWidget* Panel2;
  QLabel* lbAppName1;
  QFrame* Bevel;
  QWidget* Panel1;
  QWidget* Panel4;
  QPushButton* btBack;
  QPushButton* btNext;
  QPushButton* btFinish;
  QPushButton* btCancel;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreatePages();
  void AddPage(TfrmWizardBase* page);
  void RemovePage(std::size_t index);
  void UpdateTopString();
  void FitButtons();
  void RunGuarded(const std::function<void()>& handler);
  // The licence page when it is the one shown.
  const TfrmLicense* ShownLicensePage() const;
  bool DeclineShown() const;

  std::uint8_t style_ = 0;
  std::vector<TfrmWizardBase*> pages_;
  int pageIndex_ = 0;
  int buttonWidth_ = kButtonWidth;
  std::int32_t language_ = 0;
  const TScrambeledMemIniFile* setupData_ = nullptr;
  TLanguageManager* languageManager_ = nullptr;
};
