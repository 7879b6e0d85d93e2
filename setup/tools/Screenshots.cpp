// Pictures of every wizard page in English and German for the README:
//   setup_screenshots DELIVERY_FOLDER OUTPUT_FOLDER
// Runs the wizard on a copy of the delivery folder with a registry store of its own.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/MessageBoxes.h"
#include "platform/RegistryStore.h"
#include "wizard/fmSetup.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"
#include "wizard/frWelcome.h"

namespace {

class NoMessageBoxes : public MessageBoxes {
 public:
  void ShowError(QWidget*, const QString& text) override {
    std::fprintf(stderr, "setup_screenshots: %s\n", qPrintable(text));
  }
  bool Confirm(QWidget*, const QString&) override { return false; }
};

bool CopyFolder(const QString& from, const QString& to) {
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
    if (!QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName()))) return false;
  }
  return true;
}

bool Save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  return window.grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DELIVERY_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QTemporaryDir work;
  if (!work.isValid() || !CopyFolder(QString::fromLocal8Bit(argv[1]), work.path())) {
    std::fprintf(stderr, "setup_screenshots: cannot copy %s\n", argv[1]);
    return 1;
  }
  const QString registry = work.filePath(QStringLiteral("registry"));
  RegistryStore(registry).WriteDefaultValue(
      QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE"),
      QStringLiteral("/bin/true"));
  NoMessageBoxes boxes;
  TfmSetup form(SetupSite{work.path() + u'/', registry, &boxes});
  if (form.StartupFailed()) return 1;
  form.show();
  const QDir out(QString::fromLocal8Bit(argv[2]));
  TfrmContainter& wizard = *form.Container;
  auto* welcome = static_cast<TfrmWelcome*>(wizard.Pages().at(0));
  auto* license = static_cast<TfrmLicense*>(wizard.Pages().at(1));
  bool saved = true;
  for (const char* language : {"en", "de"}) {
    if (QStringView(QString::fromLatin1(language)) == u"de") {
      welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(QStringLiteral("German")));
      welcome->cbLanguageChange(welcome->cbLanguage->currentIndex());
    }
    const QString suffix = QStringLiteral("-%1.png").arg(QString::fromLatin1(language));
    wizard.ShowPage(0);
    saved &= Save(form, out.filePath(QStringLiteral("setup-welcome") + suffix));
    wizard.btNext->click();
    license->rbAccept->click();
    saved &= Save(form, out.filePath(QStringLiteral("setup-licence") + suffix));
    wizard.btNext->click();
    saved &= Save(form, out.filePath(QStringLiteral("setup-finish") + suffix));
    license->rbDoNotAccept->click();
  }
  return saved ? 0 : 1;
}
