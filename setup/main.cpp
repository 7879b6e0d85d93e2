// The setup wizard: run from the folder the application was delivered in.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "core/HandOff.h"
#include "core/RegistryStore.h"
#include "platform/MessageBoxes.h"
#include "project_version.h"
#include "wizard/fmSetup.h"

namespace {

// The statuses listed here must stay in step with main: 2 comes from its argument check and 1 from
// StartupFailed.
constexpr const char* kUsage =
    "Usage: setup\n"
    "Shows the setup wizard of the application delivered in this program's folder:\n"
    "welcome and language, licence, finish. Finish hands the package's description\n"
    "file to the registered application manager and waits for it.\n"
    "Qt's own options (-platform, -style, ...) are taken as Qt takes them.\n"
    "\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "\n"
    "Exit status: 0 after the hand-off, a confirmed Cancel or the close box; 1 after a\n"
    "start-up failure, once its message is dismissed; 2 wrong options or arguments.\n";

// Help and version are answered before Qt starts, so neither needs a display. The status to
// exit with, or -1 to start the wizard.
int AnswerWithoutWizard(int argc, char** argv) {
  // The first match wins and other arguments are passed over, so "setup --bogus --help" prints the
  // help and exits with 0.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("setup %s\n", kProjectVersion);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerWithoutWizard(argc, argv); status >= 0) return status;
  QApplication application(argc, argv);  // takes Qt's own options out of argv
  // What is left in argv now is not one of Qt's options, and this program takes none itself past
  // this point. "setup -platform offscreen extra" arrives here with argc 2 and "extra" as argv[1].
  if (argc > 1) {
    const std::string_view argument = argv[1];
    std::fprintf(stderr, "setup: %s '%s'\nTry 'setup --help'.\n",
                 argument.starts_with('-') ? "unknown option" : "unexpected argument", argv[1]);
    return 2;
  }
  // BoxTitle gives this name to a message box that has no parent, so it is set before the form is
  // built.
  QApplication::setApplicationName(QStringLiteral("Setup Wizard"));
  // The site holds a pointer to this object, so it is declared before the form and is destroyed
  // after it.
  QtMessageBoxes messageBoxes;
  const SetupSite site{JoinPath(QCoreApplication::applicationDirPath(), QString()),
                       RegistryStore::DefaultPath(), &messageBoxes};
  TfmSetup fmSetup(site);
  if (fmSetup.StartupFailed()) return 1;
  fmSetup.PlaceAtScreenCentre();
  fmSetup.show();
  // The timer fires only once exec runs the event loop, by which time show has been called.
  // Passing the form as context drops the call if the form is gone.
  if (fmSetup.FinishPending()) {
    QTimer::singleShot(0, &fmSetup, [&fmSetup] { fmSetup.RunPendingFinish(); });
  }
  return QApplication::exec();
}
