/*
 * Brings the wizard up from its program folder, answers the container's requests to finish, quit
 * or change language, and ends by running the application manager. Construction goes through
 * FormCreate to StartUp, and FormCreate turns a failure there into a flag and an error box, so
 * nothing is thrown at the caller. A finish request passes through RunAppManager to HandOff, which
 * pumps events while it waits. closeEvent and eventFilter read the flags HandOff sets, so closing
 * and input behave differently during that wait.
 */
#include "wizard/fmSetup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <cstdio>
#include <new>

#include "core/HandOff.h"
#include "core/SetupError.h"
#include "core/SetupStart.h"
#include "platform/MessageBoxes.h"
#include "platform/SidePicture.h"
#include "wizard/frContainer.h"

// Side pictures are decoded no smaller than the area that shows them.
static_assert(TfrmContainter::kImageWidth == kSidePictureShownSize.width());
static_assert(TfmSetup::kClientHeight - TfrmContainter::kTopPanelHeight -
                  TfrmContainter::kBottomPanelHeight ==
              kSidePictureShownSize.height());

namespace {

// Close events are left out on purpose of the list: the window can still be asked to close while
// input is blocked, and closeEvent records that request.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

TfmSetup::TfmSetup(SetupSite site, QWidget* parent) : QWidget(parent), site_(std::move(site)) {
  setObjectName(QStringLiteral("fmSetup"));
  setWindowTitle(QStringLiteral("Setup Wizard"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(kClientWidth, kClientHeight);
  // Installed on the application, not on this window, so that blocking also covers input meant for
  // child widgets.
  qApp->installEventFilter(this);
  FormCreate();
}

// The container holds plain pointers to the setup data and the language manager, so it goes first.
// Left to QWidget's destructor, it would be deleted as a child after both were gone.
TfmSetup::~TfmSetup() {
  qApp->removeEventFilter(this);
  delete Container;
  Container = nullptr;
  LanguageManager.reset();
  SetupData.reset();
}

// The handler for std::bad_alloc must stay ahead of the one for std::exception, its base class,
// which would otherwise catch it.
QString TfmSetup::FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const ESetupError& error) {
    return error.Message();
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory.");
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return QStringLiteral("An unexpected error occurred.");
  }
}

void TfmSetup::FormCreate() {
  try {
    StartUp();
    startupDone_ = true;
  } catch (...) {
    startupFailed_ = true;
    const QString text = FailureText(std::current_exception());
    std::fprintf(stderr, "setup: %s\n", qUtf8Printable(text));
    if (!startupDetail_.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(startupDetail_));
    if (appManagerMissing_) {
      std::fprintf(stderr, "setup: %s\n", qUtf8Printable(AppManagerCure(site_.programFolder)));
    }
    ShowErrorSafely(text, startupDetail_);
  }
  // A finish request may have been queued before the failure; dropping it keeps FinishPending()
  // false for a wizard that never started.
  if (startupFailed_) finishPending_ = false;
}

// Called from catch blocks, where a second exception would escape the constructor or a Qt event
// handler.
void TfmSetup::ShowErrorSafely(const QString& text, const QString& detail) {
  try {
    site_.messageBoxes->ShowError(this, text, detail);
  } catch (...) {
    // With no box left to show, stderr is the last place the user can read it.
    std::fprintf(stderr, "setup: %s\n", qUtf8Printable(text));
  }
}

void TfmSetup::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ShowErrorSafely(FailureText(std::current_exception()), QString());
  }
}

void TfmSetup::StartUp() {
  Container = new TfrmContainter(this);
  Container->setGeometry(rect());
  Container->OnFinish = [this] { RunAppManager(); };
  Container->OnCancel = [this] { ConfirmQuit(); };
  Container->OnLanguageChange = [this] { LanguageChanged(); };
  Container->Guard = [this](const std::function<void()>& handler) { Guarded(handler); };

  LanguageManager = std::make_unique<TLanguageManager>();

  const QString folder = site_.programFolder;
  const PointerFile pointer = ReadPointerFile(folder);
  IniFileName = pointer.iniFileName;
  SetupData = OpenSetupData(folder, pointer.resFile);
  const QString setupImage = SetupData->ReadString(u"General", u"SetupImage", QString());

  LanguageManager->LoadLanguages(*SetupData);
  // The default is set first, and a language given in the site then replaces it.
  LanguageManager->SetCurrentLanguage(DefaultLanguageOf(*SetupData));
  // A language asked for on the command line was checked against these languages before.
  if (site_.language) LanguageManager->SetCurrentLanguage(*site_.language);
  translations_.Use(LanguageManager->CurrentLanguage());

  // Only the low byte counts: 257 gives style 1, while 256 gives 0 and so the shorter window
  // below.
  const auto style =
      static_cast<std::uint8_t>(SetupData->ReadInteger(u"General", u"Style", 0) & 0xFF);
  Container->SetStyle(style);
  if (style == 0) {
    setFixedSize(kClientWidth, kClientHeight - TfrmContainter::kTopPanelHeight);
    Container->setGeometry(rect());
    Container->LayoutParts();
  }

  Container->SetSetupData(SetupData.get());
  Container->SetSourceDir(folder);
  Container->SetCompanyName(SetupData->CompanyName());
  Container->SetAppName(SetupData->AppName());
  if (!setupImage.isEmpty() && QFile::exists(folder + setupImage)) {
    Container->SetSidePicture(LoadSidePicture(folder + setupImage));
  }
  ApplyLayoutDirection();
  Container->SetLanguage(LanguageManager->CurrentLanguage());
  Container->SetLanguageManager(LanguageManager.get());
  setWindowTitle(QStringLiteral("Setup Wizard - ") + SetupData->AppName());

  // Probed last, when the setup data and language are in place, so that Text() can give the
  // message in the chosen language. The flag is set before the throw because FormCreate reads it
  // to print the cure.
  if (!FindAppManager()) {
    appManagerMissing_ = true;
    throw ESetupError(Text(TextKeyOf(Part_MainWindow, u"NoActiveSync")));
  }
}

void TfmSetup::ApplyLayoutDirection() {
  const Qt::LayoutDirection direction = LayoutDirectionOf(LanguageManager->CurrentLanguage());
  // Set on the window itself: Qt's own translation of a right-to-left language turns the whole
  // application around, and back, without placing anything again.
  const bool changed = !testAttribute(Qt::WA_SetLayoutDirection) || layoutDirection() != direction;
  setLayoutDirection(direction);
  if (!changed) return;
  // Every child follows the window; what the pages place themselves is placed again, mirrored.
  Container->Relayout();
}

void TfmSetup::PlaceAtScreenCentre() {
  if (const QScreen* display = screen()) {
    // On an available area of 1024x768 at the origin, the centres are (511, 383) and (287, 202)
    // for a 575x406 window, which moves it to (224, 181).
    move(display->availableGeometry().center() - rect().center());
  }
}

QString TfmSetup::Text(QStringView key) const {
  // StartUp creates the language manager before it opens the setup data, so once SetupData is set
  // the manager can be used too.
  if (SetupData == nullptr) return TextFallback(key);
  return LanguageText(*SetupData, LanguageManager->CurrentLanguage(), key);
}

bool TfmSetup::FindAppManager() {
  const AppManagerProbe probe = ProbeAppManager(site_.registryPath);
  AppManagerPath = probe.path;
  // The reason a store could not be read goes with the message.
  if (!probe.detail.isEmpty()) startupDetail_ = probe.detail;
  return !AppManagerPath.isEmpty();
}

void TfmSetup::ConfirmQuit() {
  Guarded([this] {
    if (site_.messageBoxes->Confirm(this, Text(TextKeyOf(Part_MainWindow, u"ConfirmQuit")))) close();
  });
}

void TfmSetup::LanguageChanged() {
  Guarded([this] {
    translations_.Use(LanguageManager->CurrentLanguage());
    ApplyLayoutDirection();
    Container->SetLanguage(LanguageManager->CurrentLanguage());
  });
}

void TfmSetup::RunAppManager() {
  // An empty wizard asks to finish while start-up is still running: the probe has not yet run.
  if (!startupDone_) {
    finishPending_ = true;
    return;
  }
  Guarded([this] { HandOff(); });
}

void TfmSetup::RunPendingFinish() {
  if (!finishPending_ || !startupDone_) return;
  // Cleared before the run, because the hand-off processes events and a repeated call must not
  // start it twice.
  finishPending_ = false;
  RunAppManager();
}

void TfmSetup::HandOff() {
  if (AppManagerPath.isEmpty()) throw ESetupError(Text(TextKeyOf(Part_MainWindow, u"NoActiveSync")));
  handingOff_ = true;
  blockInput_ = true;
  // An earlier attempt that failed after a close request would leave this true, and the new wait
  // would stop at its first poll.
  closeRequested_ = false;
  // Qt keeps override cursors on a stack, so each call with true needs one with false.
  const auto busyCursor = [](bool busy) {
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  };
  // Painting and window-system events go on; input is swallowed by eventFilter.
  const auto keepWaiting = [this] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !closeRequested_;
  };
  try {
    RunAppManagerAndWait(AppManagerPath, site_.programFolder, IniFileName, busyCursor, keepWaiting);
  } catch (...) {
    // Both flags are reset before rethrowing: Guarded then shows an error box, and with input
    // still blocked the user could not answer it.
    handingOff_ = false;
    blockInput_ = false;
    throw;
  }
  // Cleared before close(), or closeEvent would ignore that close as well and leave the window
  // open without input.
  handingOff_ = false;
  // Input stays blocked: the window is closing.
  close();
}

void TfmSetup::closeEvent(QCloseEvent* event) {
  if (handingOff_) {
    // The wait ends the application manager and then closes the window.
    closeRequested_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool TfmSetup::eventFilter(QObject* watched, QEvent* event) {
  if (blockInput_ && IsUserInput(event->type())) return true;
  return QWidget::eventFilter(watched, event);
}
