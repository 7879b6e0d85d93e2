/*
 * Drives the setup wizard through its real widgets and checks what a user would see: page order,
 * button states, the cancel question, the language list and the layout of the welcome page. Each
 * test writes its own setup data into a ProgramFolder, starts the form from it and then clicks or
 * picks as a user would. ScriptedMessageBoxes stands in for dialogs: it supplies the answers and
 * records questions and errors for the checks. The small helpers turn button states into text,
 * find the licence page and start a form with chosen pages.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "WizardFixture.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"
#include "wizard/frWelcome.h"

namespace {

// The buttons as a short text: B/N/F for Back, Next, Finish when shown, lower case when disabled,
// then each shown button's x.
QString Buttons(const TfrmContainter& wizard) {
  QString text;
  // The fixed order of the pairs sets the order of the text, so expected strings list Back, Next,
  // Finish.
  for (const auto& [button, letter] :
       {std::pair{wizard.btBack, u'B'}, std::pair{wizard.btNext, u'N'},
        std::pair{wizard.btFinish, u'F'}}) {
    // isHidden looks at the button's own flag; isVisible would also be false whenever the window
    // itself is not shown.
    if (button->isHidden()) continue;
    text += button->isEnabled() ? letter : QChar(letter).toLower();
    text += QString::number(button->x()) + u' ';
  }
  return text + (wizard.btCancel->isHidden() ? QStringLiteral("-") : QStringLiteral("C277"));
}

// Page kind 2 is what makes the cast valid. The result is null when the setup data leaves the
// licence page out, and callers use it unchecked, so they need data that includes it.
TfrmLicense* LicensePage(const TfrmContainter& wizard) {
  for (auto* page : wizard.Pages()) {
    if (page->PageKind() == 2) return static_cast<TfrmLicense*>(page);
  }
  return nullptr;
}

// The replacement works only while the default data contains exactly these three lines; otherwise
// it changes nothing and the test runs with the default pages.
std::unique_ptr<TfmSetup> StartWith(ProgramFolder& folder, ScriptedMessageBoxes& boxes,
                                    const QString& uses, const QString& extraSections = {}) {
  SetupDataText data;
  data.general.replace(QStringLiteral("Use1=1\nUse2=1\nUse3=1\n"), uses);
  // Null, the default argument, keeps the sections already in the data; an empty but non-null
  // string removes them.
  if (!extraSections.isNull()) data.extraSections = extraSections;
  folder.WriteSetupData(data.Text());
  return folder.Start(boxes);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. No members are shared, so the order of the tests does not matter.
class ContainerTest : public QObject {
  Q_OBJECT

 private slots:
  // A walk through the wizard: each step is an action, then the header line and the buttons.
  void WalksThroughThePages_data() {
    QTest::addColumn<QString>("uses");
    QTest::addColumn<QStringList>("steps");
    // "next|Licence top|B111 n194 C277" means: click Next, then expect that header, Back enabled
    // at x 111 and Next shown but disabled at 194. The last step shows that the acceptance
    // survives going back from the final page.
    QTest::newRow("all three")
        << "Use1=1\nUse2=1\nUse3=1\n"
        << QStringList{"start|Welcome top|N194 C277",       "next|Licence top|B111 n194 C277",
                       "accept|Licence top|B111 N194 C277", "decline|Licence top|B111 n194 C277",
                       "back|Welcome top|N194 C277",        "next|Licence top|B111 n194 C277",
                       "accept|Licence top|B111 N194 C277", "next|Finish top|B111 F194 C277",
                       "back|Licence top|B111 N194 C277"};
    // The first page in use has no Back button, whichever page it is.
    QTest::newRow("licence first")
        << "Use2=1\nUse3=1\n"
        << QStringList{"start|Licence top|n194 C277", "accept|Licence top|N194 C277",
                       "next|Finish top|B111 F194 C277"};
    // On the last page Finish takes the place of Next at the same x, and on the licence page it
    // waits for acceptance just as Next does.
    QTest::newRow("licence last") << "Use1=1\nUse2=1\nUse3=0\n"
                                  << QStringList{"start|Welcome top|N194 C277",
                                                 "next|Licence top|B111 f194 C277",
                                                 "accept|Licence top|B111 F194 C277",
                                                 "decline|Licence top|B111 f194 C277"};
    QTest::newRow("licence alone")
        << "Use2=1\n"
        << QStringList{"start|Licence top|f194 C277", "accept|Licence top|F194 C277"};
    QTest::newRow("finish alone") << "Use3=1\n" << QStringList{"start|Finish top|F194 C277"};
    // Values of -1 and 7 switch a page on; only the 0 leaves its page out, so Next goes straight
    // from welcome to finish.
    QTest::newRow("any non-zero value")
        << "Use1=-1\nUse2=0\nUse3=7\n"
        << QStringList{"start|Welcome top|N194 C277", "next|Finish top|B111 F194 C277"};
  }

  void WalksThroughThePages() {
    QFETCH(QString, uses);
    QFETCH(QStringList, steps);
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    // Declared after the folder and the boxes, so it is destroyed before them.
    const auto form = StartWith(folder, boxes, uses);
    // Stops here with the recorded errors as the message; the code below would otherwise use a
    // form that did not start.
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    form->show();
    TfrmContainter& wizard = *form->Container;
    for (const QString& step : steps) {
      const QStringList parts = step.split(u'|');
      const QString& action = parts[0];
      // The action "start" matches none of these, so the first step checks the wizard as it opens.
      if (action == u"next") QTest::mouseClick(wizard.btNext, Qt::LeftButton);
      if (action == u"back") QTest::mouseClick(wizard.btBack, Qt::LeftButton);
      if (action == u"accept") ClickChoice(LicensePage(wizard)->rbAccept);
      if (action == u"decline") ClickChoice(LicensePage(wizard)->rbDoNotAccept);
      QCOMPARE(wizard.lTopString->text(), parts[1]);
      QCOMPARE(Buttons(wizard), parts[2]);
    }
    QVERIFY(boxes.errors.isEmpty());
  }

  // Enter could press a default button and Escape could close a dialog. The test sends the keys to
  // the form and to its first page, as either may hold the focus.
  void EnterAndEscapeDoNothing() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    // The window has to be on screen before focus and key events can be relied on.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TfrmContainter& wizard = *form->Container;
    for (QWidget* focus :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(wizard.Pages().front())}) {
      focus->setFocus();
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(focus, key);
      }
    }
    // Still on the first page, nothing asked and the form still open: no key had an effect.
    QCOMPARE(wizard.PageIndex(), 0);
    QVERIFY(boxes.questions.isEmpty());
    QVERIFY(form->isVisible());
  }

  void CancelAsksAndNoKeepsEverything() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    TfrmContainter& wizard = *form->Container;
    // Moves to the second page and accepts first, so that there is a page and a choice to lose.
    QTest::mouseClick(wizard.btNext, Qt::LeftButton);
    ClickChoice(LicensePage(wizard)->rbAccept);
    // The first Cancel is answered with no, the second with yes.
    boxes.answers = {false, true};
    QTest::mouseClick(wizard.btCancel, Qt::LeftButton);
    // Comparing the whole list also proves that one click asks only once.
    QCOMPARE(boxes.questions, QStringList{"Quit Snake?"});
    QVERIFY(form->isVisible());
    QCOMPARE(wizard.PageIndex(), 1);
    QVERIFY(LicensePage(wizard)->rbAccept->isChecked());
    QVERIFY(wizard.btNext->isEnabled());
    // The second Cancel must ask again rather than remember the first answer; this time the form
    // closes.
    QTest::mouseClick(wizard.btCancel, Qt::LeftButton);
    QCOMPARE(boxes.questions.size(), 2);
    QVERIFY(!form->isVisible());
  }

  void FillsTheLanguageList_data() {
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QString>("defLang");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    // With fewer than two languages to offer, the list stays hidden. Its entries and selection are
    // then not compared, so the empty list and -1 only fill the columns.
    QTest::newRow("English only") << ""
                                  << "English" << QStringList{} << -1;
    // Neutral is not offered as a language, so English remains the only one and the list is
    // hidden.
    QTest::newRow("Neutral and English") << "[Neutral]\n1.String1=N\n"
                                         << "English" << QStringList{} << -1;
    // Neutral as the default has no entry to select, hence index -1.
    QTest::newRow("Neutral default, none selected")
        << "[Neutral]\n1.String1=N\n[German]\n1.String1=G\n"
        << "Neutral" << QStringList{"English", "German"} << -1;
    // The data names French before German but German is expected first, so the order does not come
    // from the data. French, the default, is then at index 2.
    QTest::newRow("table order, current selected")
        << "[French]\n1.String1=F\n[German]\n1.String1=G\n"
        << "French" << QStringList{"English", "German", "French"} << 2;
  }

  void FillsTheLanguageList() {
    QFETCH(QString, sections);
    QFETCH(QString, defLang);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    ProgramFolder folder;
    SetupDataText data;
    data.extraSections = sections;
    // Depends on the default data containing this exact English line, like the replacement in
    // StartWith.
    data.general.replace(QStringLiteral("Def_Lang=English"), QStringLiteral("Def_Lang=") + defLang);
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    const auto* welcome = static_cast<TfrmWelcome*>(form->Container->Pages().front());
    QStringList shown;
    for (int i = 0; i < welcome->cbLanguage->count(); ++i)
      shown << welcome->cbLanguage->itemText(i);
    // The label beside the list has to appear and disappear together with it.
    QCOMPARE(welcome->cbLanguage->isHidden(), entries.size() < 2);
    QCOMPARE(welcome->lWelcome4->isHidden(), entries.size() < 2);
    if (entries.size() >= 2) {
      QCOMPARE(shown, entries);
      QCOMPARE(welcome->cbLanguage->currentIndex(), selected);
    }
  }

  void PickingALanguageRelabelsAndKeepsTheChoice() {
    ProgramFolder folder;
    // Gives German its own licence text, so the check below can tell it from the neutral one.
    folder.WriteFile(QStringLiteral("EULA_German.txt"), "Deutsche Lizenz");
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    TfrmContainter& wizard = *form->Container;
    auto* welcome = static_cast<TfrmWelcome*>(wizard.Pages().front());
    TfrmLicense* license = LicensePage(wizard);
    // The licence is accepted before the language changes, so the end of the test can show that
    // the choice was kept.
    QTest::mouseClick(wizard.btNext, Qt::LeftButton);
    ClickChoice(license->rbAccept);
    QTest::mouseClick(wizard.btBack, Qt::LeftButton);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the test emits it itself.
    welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(QStringLiteral("German")));
    emit welcome->cbLanguage->activated(welcome->cbLanguage->currentIndex());
    QCOMPARE(form->LanguageManager->CurrentLanguage(), 7);
    QCOMPARE(welcome->lWelcome1->text(), QStringLiteral("Hallo"));
    QCOMPARE(wizard.lTopString->text(), QStringLiteral("Willkommen"));
    QCOMPARE(wizard.btNext->text(), QStringLiteral("Weiter >"));
    QCOMPARE(wizard.btCancel->text(), QStringLiteral("Cancel"));  // the fallback
    // Goes to the licence page again: its text and labels must be German, while the acceptance and
    // the enabled Next button remain from before.
    QTest::mouseClick(wizard.btNext, Qt::LeftButton);
    QCOMPARE(license->RichEdit1->toPlainText(), QStringLiteral("Deutsche Lizenz"));
    QCOMPARE(license->rbAccept->text(), QStringLiteral("Ja"));
    QVERIFY(license->rbAccept->isChecked());
    QVERIFY(wizard.btNext->isEnabled());
  }

  void ALicenceMissingAfterAPickIsShownAndStopsTheRelabelling() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    // Deleted only after a good start, so that the failure happens while the language is being
    // changed.
    QFile::remove(folder.FilePath(QStringLiteral("EULA_Neutral.txt")));
    TfrmContainter& wizard = *form->Container;
    auto* welcome = static_cast<TfrmWelcome*>(wizard.Pages().front());
    welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(QStringLiteral("German")));
    emit welcome->cbLanguage->activated(welcome->cbLanguage->currentIndex());
    // One failed pick must give one message, not one for each file tried.
    QCOMPARE(boxes.errors.size(), 1);
    // Only the start is compared, leaving the rest of the message free. The path named is the
    // German file, not the neutral one that was deleted.
    QVERIFY2(boxes.errors.front().startsWith(
                 QStringLiteral("Cannot open file \"%1\".")
                     .arg(folder.FilePath(QStringLiteral("EULA_German.txt")))),
             qPrintable(boxes.errors.front()));
    // These checks fix how far the relabelling gets: the buttons, the welcome page and the licence
    // choices are already German, and the licence text is left empty.
    QCOMPARE(wizard.btNext->text(), QStringLiteral("Weiter >"));
    QCOMPARE(welcome->lWelcome1->text(), QStringLiteral("Hallo"));
    const auto* license = LicensePage(wizard);
    QCOMPARE(license->rbAccept->text(), QStringLiteral("Ja"));
    QVERIFY(license->RichEdit1->toPlainText().isEmpty());
    // The finish page comes after the licence page, so it still has its old label.
    const auto* finish = wizard.Pages().at(2);
    QCOMPARE(finish->findChild<QLabel*>(QStringLiteral("lFinish1"))->text(),
             QStringLiteral("Done"));
  }

  void WelcomeLabelsFollowTheirText() {
    ProgramFolder folder;
    SetupDataText data;
    // Each of the 60 characters becomes "word ", giving 300 characters, enough to wrap over
    // several lines. The third text is short, so labels of different heights are stacked.
    data.english += QStringLiteral("1.String2=") +
                    QString(60, u'x').replace(u'x', QStringLiteral("word ")) +
                    QStringLiteral("\n1.String3=Short\n");
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    const auto* welcome = static_cast<TfrmWelcome*>(form->Container->Pages().front());
    const QLabel* labels[] = {welcome->lWelcome1, welcome->lWelcome2, welcome->lWelcome3};
    QCOMPARE(labels[0]->y(), 6);
    // Shows that the long text really wrapped; without this the stacking checks below could pass
    // with labels of one line.
    QVERIFY(labels[1]->height() > 2 * labels[0]->height());
    for (int i = 0; i < 3; ++i) QCOMPARE(labels[i]->width(), welcome->width() - 8);
    // Each label starts 8 pixels below the end of the one before, so a label that grows pushes the
    // later ones down.
    for (int i = 1; i < 3; ++i)
      QCOMPARE(labels[i]->y(), labels[i - 1]->y() + labels[i - 1]->height() + 8);
    // The language label is placed from the bottom of the page, 26 pixels above it, and the list
    // is placed from that label. Neither depends on how tall the texts above become.
    QCOMPARE(welcome->lWelcome4->y() + welcome->lWelcome4->height(), welcome->height() - 26);
    QCOMPARE(welcome->cbLanguage->y(), welcome->lWelcome4->y() - 5);
    QCOMPARE(welcome->cbLanguage->x(), welcome->lWelcome4->x() + welcome->lWelcome4->width() + 4);
    QCOMPARE(welcome->cbLanguage->width(), 145);
  }
};

// Supplies main with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(ContainerTest)
#include "ContainerTest.moc"
