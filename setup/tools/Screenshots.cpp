// Pictures of every wizard page in English and German for the README, and the welcome page with a
// side picture drawn from an enhanced metafile; with a plain setup data whose default language is
// Arabic, every page in Arabic too:
//   setup_screenshots DELIVERY_FOLDER OUTPUT_FOLDER [ARABIC_SETUP_DATA.ini]
// Runs the wizard on a copy of the delivery folder with a registry store of its own.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

#include "EnhancedMetafileWriter.h"
#include "core/AppManagerKey.h"
#include "core/RegistryStore.h"
#include "core/uScramble.h"
#include "platform/MessageBoxes.h"
#include "platform/SidePicture.h"
#include "wizard/fmSetup.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"
#include "wizard/frWelcome.h"

namespace {

// Keeps an unattended run from stopping at a modal box: errors go to stderr and each question is
// answered with no.
class NoMessageBoxes : public MessageBoxes {
 public:
  using MessageBoxes::ShowError;
  void ShowError(QWidget*, const QString& text, const QString&) override {
    std::fprintf(stderr, "setup_screenshots: %s\n", qPrintable(text));
  }
  bool Confirm(QWidget*, const QString&) override { return false; }
};

// Copies the files directly in the folder, not its subfolders. QFile::copy does not overwrite, so
// the target must not hold files of the same names; the first failure ends the copying and leaves
// earlier copies in place.
bool CopyFolder(const QString& from, const QString& to) {
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
    if (!QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName()))) return false;
  }
  return true;
}

// Dusk over a field: sky bands, a green snake of squares and a red apple.
QByteArray DuskMetafile() {
  std::vector<std::pair<QRect, QRgb>> fills;
  // Ten bands of 22 rows fill the sky down to row 220, where the field begins; its 81 rows
  // complete the height of 301. The colour runs from 20,30,90 in the top band to 128,120,171 in
  // the lowest.
  for (int band = 0; band < 10; ++band) {
    fills.push_back(
        {QRect(0, band * 22, 185, 22), qRgb(20 + 12 * band, 30 + 10 * band, 90 + 9 * band)});
  }
  fills.push_back({QRect(0, 220, 185, 81), qRgb(46, 92, 38)});
  // The cells are 14 apart but 12 wide, which leaves a gap of 2 between the squares.
  const QPoint snake[] = {{30, 250}, {44, 250}, {58, 250},  {72, 250},  {72, 236},
                          {72, 222}, {86, 222}, {100, 222}, {114, 222}, {114, 236}};
  for (const QPoint& cell : snake)
    fills.push_back({QRect(cell, QSize(12, 12)), qRgb(140, 220, 60)});
  fills.push_back({QRect(146, 264, 12, 12), qRgb(220, 30, 30)});
  return EnhancedMetafileOf(QSize(185, 301), fills);
}

// Pending events are handled first so that the picture shows the latest page and texts. The result
// is false when the image cannot be saved.
bool Save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  return window.grab().save(path);
}

// Welcome, licence (accepted) and finish, saved as setup-<page><suffix>.
bool SavePages(TfmSetup& form, const QDir& out, const QString& suffix) {
  TfrmContainter& wizard = *form.Container;
  auto* license = wizard.FindPage<TfrmLicense>(Page_License);
  if (license == nullptr) return false;
  wizard.ShowPage(0);
  bool saved = Save(form, out.filePath(QStringLiteral("setup-welcome") + suffix));
  wizard.btNext->click();
  license->rbAccept->click();
  saved &= Save(form, out.filePath(QStringLiteral("setup-licence") + suffix));
  wizard.btNext->click();
  saved &= Save(form, out.filePath(QStringLiteral("setup-finish") + suffix));
  license->rbDoNotAccept->click();
  return saved;
}

// The plain setup data scrambled over the copy's Setup.dat, as the authoring tool writes it.
bool UseSetupData(const QString& plainFile, const QString& folder) {
  QFile plain(plainFile);
  if (!plain.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = plain.readAll();
  ScrambleBytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
  QFile scrambled(QDir(folder).filePath(QStringLiteral("Setup.dat")));
  return scrambled.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         scrambled.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s DELIVERY_FOLDER OUTPUT_FOLDER [ARABIC_SETUP_DATA.ini]\n",
                 argv[0]);
    return 2;
  }
  QTemporaryDir work;
  if (!work.isValid() || !CopyFolder(QString::fromLocal8Bit(argv[1]), work.path())) {
    std::fprintf(stderr, "setup_screenshots: cannot copy %s\n", argv[1]);
    return 1;
  }
  const QString registry = work.filePath(QStringLiteral("registry"));
  RegistryStore(registry).WriteDefaultValue(kAppManagerKey, QStringLiteral("/bin/true"));
  NoMessageBoxes boxes;
  TfmSetup form(SetupSite{work.path() + u'/', registry, &boxes, std::nullopt});
  if (form.StartupFailed()) return 1;
  form.show();
  const QDir out(QString::fromLocal8Bit(argv[2]));
  TfrmContainter& wizard = *form.Container;
  auto* welcome = wizard.FindPage<TfrmWelcome>(Page_Welcome);
  if (welcome == nullptr) return 1;
  bool saved = SavePages(form, out, QStringLiteral("-en.png"));
  welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(QStringLiteral("German")));
  welcome->cbLanguageChange(welcome->cbLanguage->currentIndex());
  saved &= SavePages(form, out, QStringLiteral("-de.png"));
  // The side picture as a setup's own metafile shows it, on the English welcome page.
  const QString metafile = work.filePath(QStringLiteral("side.emf"));
  QFile file(metafile);
  if (!file.open(QIODevice::WriteOnly) || file.write(DuskMetafile()) < 0) return 1;
  file.close();
  wizard.SetSidePicture(LoadSidePicture(metafile));
  welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(QStringLiteral("English")));
  welcome->cbLanguageChange(welcome->cbLanguage->currentIndex());
  wizard.ShowPage(0);
  saved &= Save(form, out.filePath(QStringLiteral("setup-metafile-en.png")));
  if (argc == 4) {
    if (!UseSetupData(QString::fromLocal8Bit(argv[3]), work.path())) {
      std::fprintf(stderr, "setup_screenshots: cannot use %s\n", argv[3]);
      return 1;
    }
    TfmSetup arabic(SetupSite{work.path() + u'/', registry, &boxes, std::nullopt});
    if (arabic.StartupFailed()) return 1;
    arabic.show();
    saved &= SavePages(arabic, out, QStringLiteral("-ar.png"));
  }
  return saved ? 0 : 1;
}
