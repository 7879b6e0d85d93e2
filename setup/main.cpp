// The setup wizard: run from the folder the application was delivered in.
#include <QApplication>
#include <QTimer>

#include "core/HandOff.h"
#include "core/RegistryStore.h"
#include "platform/MessageBoxes.h"
#include "wizard/fmSetup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Setup Wizard"));
  QtMessageBoxes messageBoxes;
  const SetupSite site{JoinPath(QCoreApplication::applicationDirPath(), QString()),
                       RegistryStore::DefaultPath(), &messageBoxes};
  TfmSetup fmSetup(site);
  if (fmSetup.StartupFailed()) return 1;
  fmSetup.PlaceAtScreenCentre();
  fmSetup.show();
  if (fmSetup.FinishPending()) {
    QTimer::singleShot(0, &fmSetup, [&fmSetup] { fmSetup.RunPendingFinish(); });
  }
  return QApplication::exec();
}
