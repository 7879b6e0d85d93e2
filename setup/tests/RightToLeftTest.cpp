// Right-to-left pages: in Arabic every part of the wizard sits where its English place is
// mirrored, and picking English on the welcome page turns it back.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WizardFixture.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"
#include "wizard/frWelcome.h"

namespace {

QString ArabicFixture() {
  QFile file(QStringLiteral(ARABIC_FIXTURE));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the Arabic fixture");
  return QString::fromUtf8(file.readAll());
}

void Choose(TfrmWelcome& welcome, const QString& language) {
  welcome.cbLanguage->setCurrentIndex(welcome.cbLanguage->findText(language));
  welcome.cbLanguageChange(welcome.cbLanguage->currentIndex());
}

// Each widget of the window named by the wizard and its place in window coordinates.
QMap<QString, QRect> Places(const QWidget& window) {
  QMap<QString, QRect> places;
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    // Qt's own parts (a scroll area's bars) are Qt's to mirror.
    if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_") ||
        !child->isVisibleTo(&window)) {
      continue;
    }
    places.insert(child->objectName(),
                  QRect(child->mapTo(&window, QPoint(0, 0)), child->size()));
  }
  return places;
}

// The place mirrored across the window's width.
QRect Mirrored(const QRect& place, int width) {
  return QRect(width - place.x() - place.width(), place.y(), place.width(), place.height());
}

}  // namespace

class RightToLeftTest : public QObject {
  Q_OBJECT

 private slots:
  void ArabicReadsRightToLeftAndEnglishLeftToRight() {
    ProgramFolder folder;
    folder.WriteSetupData(ArabicFixture());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    TfrmContainter& wizard = *form->Container;
    auto* welcome = wizard.FindPage<TfrmWelcome>(Page_Welcome);
    QVERIFY(welcome != nullptr);
    QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(wizard.btNext->text(), QStringLiteral("التالي"));
    // The side picture on the right, Cancel left of Next, the texts aligned to the right.
    QCOMPARE(wizard.Image1->mapTo(form.get(), QPoint(0, 0)).x(),
             form->width() - TfrmContainter::kImageWidth);
    QVERIFY(wizard.btCancel->mapTo(form.get(), QPoint(0, 0)).x() <
            wizard.btNext->mapTo(form.get(), QPoint(0, 0)).x());
    QCOMPARE(welcome->lWelcome1->layoutDirection(), Qt::RightToLeft);

    Choose(*welcome, QStringLiteral("English"));
    QCOMPARE(form->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(wizard.btNext->text(), QStringLiteral("Next >"));
    QCOMPARE(wizard.Image1->mapTo(form.get(), QPoint(0, 0)).x(), 0);
    QVERIFY(wizard.btCancel->x() > wizard.btNext->x());

    Choose(*welcome, QStringLiteral("Arabic"));
    QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(wizard.Image1->mapTo(form.get(), QPoint(0, 0)).x(),
             form->width() - TfrmContainter::kImageWidth);
  }

  // With the same texts in both languages, every part of every page in Arabic is exactly its
  // English place mirrored: none is left where it was.
  void EveryPartIsMirrored() {
    ProgramFolder folder;
    SetupDataText data;
    data.extraSections = QStringLiteral("[Arabic]\n") + data.english;
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto english = folder.Start(boxes);
    const auto arabic = folder.Start(boxes, 1);
    QVERIFY2(!english->StartupFailed() && !arabic->StartupFailed(),
             qPrintable(boxes.errors.join(u'\n')));
    QCOMPARE(arabic->layoutDirection(), Qt::RightToLeft);
    for (int page = 0; page < 3; ++page) {
      const QMap<QString, QRect> left = Places(*english);
      const QMap<QString, QRect> right = Places(*arabic);
      QCOMPARE(QStringList(right.keys()).join(u' '), QStringList(left.keys()).join(u' '));
      for (auto it = left.begin(); it != left.end(); ++it) {
        QVERIFY2(right.value(it.key()) == Mirrored(it.value(), english->width()),
                 qPrintable(QStringLiteral("page %1, %2").arg(page).arg(it.key())));
      }
      if (page == 0) {
        // The licence page comes next only once it is accepted.
        english->Container->btNext->click();
        arabic->Container->btNext->click();
        for (auto* form : {english.get(), arabic.get()}) {
          form->Container->FindPage<TfrmLicense>(Page_License)->rbAccept->click();
        }
      } else if (page == 1) {
        english->Container->btNext->click();
        arabic->Container->btNext->click();
      }
    }
  }
};

QTEST_MAIN(RightToLeftTest)
#include "RightToLeftTest.moc"
