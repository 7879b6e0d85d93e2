// How the wizard shows its texts: as written, in the chosen language down to Qt's own buttons,
// on buttons wide enough for them, and in boxes placed in the middle.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "WizardFixture.h"
#include "platform/StandardTranslations.h"
#include "wizard/frContainer.h"
#include "wizard/frWelcome.h"

namespace {

// Read as rich text, this would lose its tags and show the entity as a plain ampersand, so a label
// that interprets markup cannot display it unchanged.
const QString kMarkup = QStringLiteral("drive <A> and <b>press</b> Next &amp; go.");

// Strips the mnemonic ampersand, whose place differs between translations, and gives a missing
// button a text of its own so that a failed comparison names the cause.
QString Caption(const QMessageBox& box, QMessageBox::StandardButton which) {
  const QAbstractButton* button = box.button(which);
  return button != nullptr ? button->text().remove(u'&') : QStringLiteral("(none)");
}

// The language is set by replacing the fixture's exact line "Def_Lang=English". Extra sections
// replace the German one when given, otherwise it stays. The data must be written before the
// start, because the form reads them in its constructor.
std::unique_ptr<TfmSetup> StartIn(const ProgramFolder& folder, ScriptedMessageBoxes& boxes,
                                  const QString& defLang, const QString& extraSections = {}) {
  SetupDataText data;
  data.general.replace(QStringLiteral("Def_Lang=English"), QStringLiteral("Def_Lang=") + defLang);
  if (!extraSections.isEmpty()) data.extraSections = extraSections;
  folder.WriteSetupData(data.Text());
  return folder.Start(boxes);
}

}  // namespace

class WizardTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every label that shows a text of the setup data shows it as it is written.
  void LabelsShowMarkupAsWritten() {
    ProgramFolder folder;
    SetupDataText data;
    for (const char* key : {"1.TopString", "1.String1", "1.String2", "1.String3", "1.String4",
                            "2.License1", "3.String1", "3.String2"}) {
      // Some of these keys already stand in the English text, so the test relies on the later line
      // winning. The English text is the last part before the extra sections, which keeps the
      // appended lines in its section.
      data.english += QString::fromLatin1(key) + u'=' + kMarkup + u'\n';
    }
    // German as a second language keeps the language list and its prompt.
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    const QList<QLabel*> labels = form->Container->findChildren<QLabel*>();
    int withMarkup = 0;
    for (const QLabel* label : labels) {
      if (label->text() != kMarkup) continue;
      ++withMarkup;
      QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
    // One label for each of the eight keys. Without the count the loop would also pass if no label
    // showed the text at all.
    QCOMPARE(withMarkup, 8);
  }

  void MessageBoxesShowMarkupAsWritten() {
    for (const auto& box : {MakeErrorBox(nullptr, kMarkup), MakeQuestionBox(nullptr, kMarkup)}) {
      QCOMPARE(box->text(), kMarkup);
      QCOMPARE(box->textFormat(), Qt::PlainText);
    }
  }

  // The OK caption is the same in every row, so Yes and No are what tell the languages apart.
  void StandardButtonsSpeakTheWizardsLanguage_data() {
    QTest::addColumn<QString>("defLang");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("ok");
    QTest::newRow("German") << "German"
                            << "Ja"
                            << "Nein"
                            << "OK";
    QTest::newRow("French") << "French"
                            << "Oui"
                            << "Non"
                            << "OK";
    QTest::newRow("English") << "English"
                             << "Yes"
                             << "No"
                             << "OK";
    // Qt has no Swedish translation of its own: English it is.
    QTest::newRow("Swedish falls back to English") << "Swedish"
                                                   << "Yes"
                                                   << "No"
                                                   << "OK";
  }

  void StandardButtonsSpeakTheWizardsLanguage() {
    QFETCH(QString, defLang);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QString, ok);
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    // Each extra section holds a single text, enough to make its language available; English comes
    // from the fixture's own text.
    const auto form =
        StartIn(folder, boxes, defLang,
                QStringLiteral("[German]\n1.String1=Hallo\n[French]\n1.String1=Salut\n"
                               "[Swedish]\n1.String1=Hej\n"));
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    // The boxes are made after the start, because start-up is what switches Qt's translation to
    // the default language.
    const auto question = MakeQuestionBox(form.get(), QStringLiteral("?"));
    QCOMPARE(Caption(*question, QMessageBox::Yes), yes);
    QCOMPARE(Caption(*question, QMessageBox::No), no);
    QCOMPARE(Caption(*MakeErrorBox(form.get(), QStringLiteral("!")), QMessageBox::Ok), ok);
  }

  // Picking a language on the welcome page changes Qt's buttons too, and back again.
  void LanguagePickChangesTheStandardButtons() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    auto* welcome = static_cast<TfrmWelcome*>(form->Container->Pages().front());
    // Calls the page's handler directly with the index just set, so the test does not depend on
    // which signal it is connected to. A new box is built for each pick, since the caption is
    // wanted as it is after the change.
    const auto pick = [&](const QString& name) {
      welcome->cbLanguage->setCurrentIndex(welcome->cbLanguage->findText(name));
      welcome->cbLanguageChange(welcome->cbLanguage->currentIndex());
      return Caption(*MakeQuestionBox(form.get(), QStringLiteral("?")), QMessageBox::Yes);
    };
    // German first leaves the language the form started in; going back to English then shows that
    // the German translation does not linger.
    QCOMPARE(pick(QStringLiteral("German")), QStringLiteral("Ja"));
    QCOMPARE(pick(QStringLiteral("English")), QStringLiteral("Yes"));
  }

  // Ids 0 and 23 both give AnyLanguage, so the result does not tell the neutral language from an
  // unknown id. The enumerators are stored as int to fit a plain column.
  void MapsLanguageIdsToQtLanguages_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 7 << int(QLocale::German);
    QTest::newRow("English") << 9 << int(QLocale::English);
    QTest::newRow("Ukranian") << 34 << int(QLocale::Ukrainian);
    QTest::newRow("Afrikaans") << 54 << int(QLocale::Afrikaans);
    QTest::newRow("Neutral") << 0 << int(QLocale::AnyLanguage);
    QTest::newRow("not in the table") << 23 << int(QLocale::AnyLanguage);
  }

  void MapsLanguageIdsToQtLanguages() {
    QFETCH(int, id);
    QFETCH(int, language);
    QCOMPARE(int(QtLanguageOf(id)), language);
  }

  // Captions too wide for the 75-pixel buttons widen all four, with room on both sides of the
  // text; Cancel keeps its right edge and the buttons their gaps.
  void ButtonsFitTheirCaptions_data() {
    QTest::addColumn<QString>("finish");
    QTest::addColumn<bool>("widened");
    QTest::newRow("Finish") << "Finish" << false;
    QTest::newRow("Fertig stellen") << "Fertig stellen" << true;
    // Sixty wide letters go far beyond the largest width, so this row tests the upper limit and
    // not the fit.
    QTest::newRow("far too long") << QString(60, u'W') << true;
  }

  void ButtonsFitTheirCaptions() {
    QFETCH(QString, finish);
    QFETCH(bool, widened);
    ProgramFolder folder;
    SetupDataText data;
    data.english += QStringLiteral("4.FinishBtn=") + finish + u'\n';
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    TfrmContainter& wizard = *form->Container;
    wizard.ShowPage(2);
    const int width = wizard.btFinish->width();
    QCOMPARE(width > TfrmContainter::kButtonWidth, widened);
    QVERIFY(width <= TfrmContainter::kMaxButtonWidth);
    const int text = wizard.btFinish->fontMetrics().horizontalAdvance(finish);
    // The full caption room is demanded only where it fits under the maximum. For the sixty
    // letters the condition is false and the limit checked above takes over.
    if (text + 2 * TfrmContainter::kCaptionRoom <= TfrmContainter::kMaxButtonWidth) {
      QVERIFY2(width >= text + 2 * TfrmContainter::kCaptionRoom,
               qPrintable(QString::number(width)));
    }
    for (const QPushButton* button : {wizard.btBack, wizard.btNext, wizard.btCancel}) {
      QCOMPARE(button->width(), width);
    }
    // The row is laid out from the right edge at 352 with gaps of 8. At the plain width of 75,
    // Cancel starts at 277, Finish at 194 and Back at 111. Back starts at 352 - 3 * width - 16, so
    // it stays at or right of zero up to a width of 112.
    QCOMPARE(wizard.btCancel->x() + width, 352);
    QCOMPARE(wizard.btFinish->x() + width + 8, wizard.btCancel->x());
    QCOMPARE(wizard.btBack->x() + width + 8, wizard.btFinish->x());
    QVERIFY(wizard.btBack->x() >= 0);
  }

  // A box shown over the hidden wizard (a start-up failure) sits in the middle of the screen;
  // over the shown wizard, in the middle of the wizard.
  void BoxesAreCentred_data() {
    QTest::addColumn<bool>("wizardShown");
    QTest::newRow("wizard hidden") << false;
    QTest::newRow("wizard shown") << true;
  }

  void BoxesAreCentred() {
    QFETCH(bool, wizardShown);
    QWidget wizard;
    wizard.setWindowTitle(QStringLiteral("Setup Wizard"));
    wizard.resize(575, 406);
    // Puts the window near the corner so that its middle can differ clearly from the screen's;
    // without a frame its centre would be at 307,232. If the two coincided, the two rows could not
    // be told apart.
    wizard.move(20, 30);
    if (wizardShown) {
      wizard.show();
      // The window system may adjust position and frame while showing the window, so the geometry
      // is read only after exposure.
      QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    }
    const QPoint expected = wizardShown ? wizard.frameGeometry().center()
                                        : wizard.screen()->availableGeometry().center();
    for (const auto& box : {MakeErrorBox(&wizard, QStringLiteral("A failure")),
                            MakeQuestionBox(&wizard, QStringLiteral("A question?"))}) {
      box->show();
      QVERIFY(QTest::qWaitForWindowExposed(box.get()));
      const QPoint centre = box->frameGeometry().center();
      // The length adds both offsets: 2 across and 2 down still pass, 3 and 2 do not. That leaves
      // room for rounding when odd sizes are halved.
      QVERIFY2((centre - expected).manhattanLength() <= 4,
               qPrintable(QStringLiteral("box centre %1,%2, expected %3,%4")
                              .arg(centre.x())
                              .arg(centre.y())
                              .arg(expected.x())
                              .arg(expected.y())));
      // Hidden before the next round, so the second box is placed and measured without the first
      // still on screen.
      box->hide();
    }
  }
};

QTEST_MAIN(WizardTextsTest)
#include "WizardTextsTest.moc"
