#pragma once
// The setup's main window: start-up, the application manager probe, quitting and the hand-off.

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/Languages.h"
#include "core/uScramble.h"
#include "platform/StandardTranslations.h"

class MessageBoxes;
class TfrmContainter;

// Where the setup finds its files, its registry store and its message boxes.
struct SetupSite {
  QString programFolder;  // ends in a separator
  QString registryPath;
  MessageBoxes* messageBoxes = nullptr;
  // The language to start in instead of the default; one the setup data offers.
  std::optional<std::int32_t> language;
};

// The setup's only top-level window. Construction runs the whole start-up; when it fails the
// message has been shown and dismissed and StartupFailed() tells the caller to end with status 1.
class TfmSetup : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 575;
  static constexpr int kClientHeight = 406;

  explicit TfmSetup(SetupSite site, QWidget* parent = nullptr);
  ~TfmSetup() override;

  bool StartupFailed() const { return startupFailed_; }
  // True once a finish request raised during start-up waits for the window to be shown.
  bool FinishPending() const { return finishPending_; }
  // Runs the finish request that start-up deferred; called once the window is shown.
  void RunPendingFinish();
  bool HandingOff() const { return handingOff_; }

  // Puts the window in the middle of its screen's available area.
  void PlaceAtScreenCentre();

  bool FindAppManager();
  void ConfirmQuit();
  void RunAppManager();
  void LanguageChanged();

  TfrmContainter* Container = nullptr;
  std::unique_ptr<TLanguageManager> LanguageManager;
  std::unique_ptr<TScrambeledMemIniFile> SetupData;
  QString IniFileName;
  QString AppManagerPath;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void StartUp();
  // Runs a handler of the user's input; whatever it throws is shown in an error box and the wizard
  // stays open.
  void Guarded(const std::function<void()>& handler);
  void ShowErrorSafely(const QString& text, const QString& detail);
  static QString FailureText(std::exception_ptr failure);
  void HandOff();
  // Right to left for Arabic and Hebrew, left to right for the others (LayoutDirectionOf).
  void ApplyLayoutDirection();
  QString Text(QStringView key) const;

  SetupSite site_;
  StandardTranslations translations_;
  // Shown behind the start-up failure's message: why the registry store could not be read.
  QString startupDetail_;
  bool startupDone_ = false;
  bool startupFailed_ = false;
  bool appManagerMissing_ = false;
  bool finishPending_ = false;
  bool handingOff_ = false;
  bool blockInput_ = false;
  bool closeRequested_ = false;
};
