/*
 * Starts the whole wizard from a program folder whose files a test has changed first, then checks
 * what the user would meet: an error message, or a form with the right language, picture, size and
 * layout. Qt Test runs a function with a _data partner once for each row, and QFETCH takes the
 * row's values by column name. The folder and its setup data must be complete before Start, which
 * reads them. The ScriptedMessageBoxes passed to Start holds the errors and questions for the
 * checks and must outlive the form that uses it.
 */
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>

#include "FifoGuard.h"
#include "MetafileFixture.h"
#include "WizardFixture.h"
#include "core/SetupError.h"
#include "wizard/frContainer.h"
#include "wizard/frWelcome.h"
#include "wizard/frWizardBase.h"

namespace {

// The three channels differ widely, so a picture decoded with red and blue exchanged would fail
// the comparison.
constexpr QRgb kSideColour = qRgb(255, 140, 0);

// Shared by the rows where the pointer file or a file it names cannot be used. It is compared
// character for character, so it has to change together with the program's text.
const QString kResourceMessage = QStringLiteral(
    "Setup Wizard could not find the necessery resource files. The setup process will terminate!");

}  // namespace

// Lets a test table carry std::exception_ptr as a column. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row changes one thing about a good program folder; the message is what the user reads.
  void FailsWithItsMessage_data() {
    // The first word of a change says what to do and the rest is its argument; FailsWithItsMessage
    // carries it out.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no OV.INI") << "rm OV.INI" << kResourceMessage;
    QTest::newRow("empty Res_file") << "ov [Setup Info]\nRes_file=\nini_file=App.ini\n"
                                    << kResourceMessage;
    QTest::newRow("Res_file missing") << "ov [setup info]\nres_file = Nope.dat\nini_file=App.ini\n"
                                      << kResourceMessage;
    QTest::newRow("ini_file missing") << "ov [Setup Info]\nRes_file=Setup.dat\nini_file=Nope.ini\n"
                                      << kResourceMessage;
    QTest::newRow("no ini_file key") << "ov [Setup Info]\nRes_file=Setup.dat\n" << kResourceMessage;
    // "ovdir" also makes a folder named Sub.
    QTest::newRow("ini_file names a folder")
        << "ovdir [Setup Info]\nRes_file=Setup.dat\nini_file=Sub\n"
        << kResourceMessage;
    QTest::newRow("Res_file names a folder")
        << "ovdir [Setup Info]\nRes_file=Sub\nini_file=App.ini\n"
        << kResourceMessage;
    QTest::newRow("default language missing") << "general AppName=A\nUse1=1\n"
                                              << QStringLiteral("Language not in the list!");
    QTest::newRow("default language not held") << "general Def_Lang=French\nUse1=1\n"
                                               << QStringLiteral("Language not in the list!");
    // A default language that is no known name is taken as a number, which is why the message
    // speaks of an integer.
    QTest::newRow("default language not a number")
        << "general Def_Lang=Klingon\nUse1=1\n"
        << QStringLiteral("'Klingon' is not a valid integer value");
    // The text comes from the key 0.NoActiveSync in the English section, and %AppName% in it
    // becomes the application's name, Snake.
    QTest::newRow("no application manager, localised")
        << "unregister 0.NoActiveSync=No manager for %AppName%"
        << QStringLiteral("No manager for Snake");
    QTest::newRow("no application manager, default")
        << "unregister"
        << QStringLiteral("No Active Sync found on the system. Setup will terminate!");
    // %1 becomes the folder's path and the file name follows it directly, so the path has to bring
    // its own closing separator. The reason after the colon is left open, as only the start of the
    // message is compared.
    QTest::newRow("broken Windows metafile side picture")
        << "image side.wmf" << QStringLiteral("The picture \"%1side.wmf\" could not be read: ");
    QTest::newRow("broken enhanced metafile side picture")
        << "image side.emf" << QStringLiteral("The picture \"%1side.emf\" could not be read: ");
    QTest::newRow("broken JPEG side picture")
        << "image side.jpg" << QStringLiteral("The picture \"%1side.jpg\" could not be read: ");
  }

  void FailsWithItsMessage() {
    QFETCH(QString, change);
    QFETCH(QString, message);
    ProgramFolder folder;
    SetupDataText data;
    // Takes everything after the first space, so later spaces survive: "unregister
    // 0.NoActiveSync=No manager for %AppName%" gives the whole key with its text. A change of one
    // word gives an empty argument.
    const QString argument = change.section(u' ', 1);
    if (change == u"rm OV.INI") QFile::remove(folder.FilePath(QStringLiteral("OV.INI")));
    // The prefix also matches "ovdir", so those rows write the pointer file here and get their
    // folder from the next step.
    if (change.startsWith(u"ov")) folder.WriteFile(QStringLiteral("OV.INI"), argument.toUtf8());
    if (change.startsWith(u"ovdir ")) QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("Sub")));
    if (change.startsWith(u"general ")) {
      // Replaces the whole general part instead of adding to it, so such a row has to bring every
      // general key it wants, and a Def_Lang it leaves out is really missing.
      data.general = argument;
      folder.WriteSetupData(data.Text());
    }
    if (change.startsWith(u"unregister")) {
      folder.UnregisterAppManager();
      // Without an argument this adds only an empty line, and the message falls back to the
      // built-in text.
      data.english += argument + u'\n';
      folder.WriteSetupData(data.Text());
    }
    if (change.startsWith(u"image ")) {
      folder.WriteFile(argument, "not a picture");
      // Appending works only while the general text ends with a line break; otherwise the new key
      // would run into the last one.
      data.general += QStringLiteral("SetupImage=") + argument + u'\n';
      folder.WriteSetupData(data.Text());
    }
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(form->StartupFailed());
    // Exactly one box: a failed start must not report the same trouble twice or go on to a second
    // error.
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.front().startsWith(message.arg(folder.Path())),
             qPrintable(boxes.errors.front()));
    QVERIFY(!form->FinishPending());
  }

  // The pointer file is read like every other delivery file: anything but a regular file of a
  // few KB stops the start at once with a message naming it.
  void RefusesAPointerFileOfTheWrongKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << QStringLiteral("It is not a regular file.");
    QTest::newRow("folder") << "folder" << QStringLiteral("It is not a regular file.");
    QTest::newRow("64 KB and a byte") << "over" << QStringLiteral("is larger than the 64 KB");
  }

  void RefusesAPointerFileOfTheWrongKind() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    ProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("OV.INI"));
    // The good pointer file has to go first, since neither a FIFO nor a folder can be made under a
    // name already taken.
    QVERIFY(QFile::remove(path));
    // Filled only in the FIFO row, and declared out here so that the guard still exists while the
    // wizard starts.
    std::optional<FifoGuard> fifo;
    if (kind == u"fifo") {
      fifo.emplace(path);
      QVERIFY(fifo->Made());
    }
    if (kind == u"folder") QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("OV.INI")));
    if (kind == u"over") {
      const QByteArray pointer("[Setup Info]\nRes_file=Setup.dat\nini_file=App.ini\n");
      // The valid keys come first and the padding is one long comment line, so only the size can
      // be the reason to refuse. The padding alone fills the 64 KB, and the keys take the file
      // over it.
      folder.WriteFile(QStringLiteral("OV.INI"), pointer + QByteArray(64 * 1024, ';'));
    }
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    // Opening a FIFO for reading normally blocks until a writer appears, so the start has to turn
    // it away without waiting on it.
    if (fifo) QVERIFY(!fifo->ReaderWaited());
    QVERIFY(form->StartupFailed());
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.front().contains(QStringLiteral("\"%1\"").arg(path)),
             qPrintable(boxes.errors.front()));
    QVERIFY2(boxes.errors.front().contains(reason), qPrintable(boxes.errors.front()));
  }

  // The picture named by the setup data replaces the built-in one, stretched to the side area.
  void ShowsItsSidePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("enhanced metafile")
        << "side.emf" << metafile_fixture::EnhancedMetafile(kSideColour, 185, 301);
    // The capitals in the name check that the kind of picture is recognised whatever the case of
    // its extension.
    QTest::newRow("Windows metafile")
        << "Side.WMF" << metafile_fixture::WindowsMetafile(kSideColour, 185, 301);
  }

  void ShowsItsSidePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    ProgramFolder folder;
    folder.WriteFile(name, bytes);
    SetupDataText data;
    data.general += QStringLiteral("SetupImage=") + name + u'\n';
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QImage shown = form->Container->Image1->grab().toImage();
    // The grab is measured in device pixels, so this size holds at a device pixel ratio of 1; at 2
    // it would be 370 x 602.
    QCOMPARE(shown.size(), QSize(185, 301));
    // The middle of the area, 185 / 2 = 92 and 301 / 2 = 150 in whole numbers, lies far from edges
    // that stretching could blend. Each channel may still be off by 3.
    const QRgb centre = shown.pixel(92, 150);
    QVERIFY2(std::abs(qRed(centre) - qRed(kSideColour)) <= 3 &&
                 std::abs(qGreen(centre) - qGreen(kSideColour)) <= 3 &&
                 std::abs(qBlue(centre) - qBlue(kSideColour)) <= 3,
             qPrintable(QString::number(centre, 16)));
  }

  // A registry store that cannot be read is an application manager that cannot be found: the
  // localised message, with the store's path and reason behind it.
  void UnreadableRegistryIsNoApplicationManager() {
    ProgramFolder folder;
    SetupDataText data;
    data.english += QStringLiteral("0.NoActiveSync=Kein Manager für %AppName%\n");
    folder.WriteSetupData(data.Text());
    QFile store(folder.RegistryPath());
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write("{ this is not a registry store");
    // Closing flushes the buffered bytes; without it the wizard could find an empty store instead
    // of a broken one.
    store.close();
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(form->StartupFailed());
    QCOMPARE(boxes.errors, QStringList{QStringLiteral("Kein Manager für Snake")});
    // The user reads only the localised text, while the path goes into the details kept apart from
    // it.
    QVERIFY2(boxes.details.front().contains(folder.RegistryPath()),
             qPrintable(boxes.details.front()));
  }

  // Whatever a handler of the user's input throws is shown, and the wizard stays open.
  void HandlersShowWhatTheyThrow_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("out of memory")
        << std::make_exception_ptr(std::bad_alloc()) << QStringLiteral("Out of memory.");
    QTest::newRow("setup error") << std::make_exception_ptr(ESetupError(QStringLiteral("Broken")))
                                 << QStringLiteral("Broken");
    QTest::newRow("standard exception")
        << std::make_exception_ptr(std::runtime_error("disk gone")) << QStringLiteral("disk gone");
    // An int is no std::exception, so only a handler that catches everything can show this one.
    QTest::newRow("anything else")
        << std::make_exception_ptr(42) << QStringLiteral("An unexpected error occurred.");
  }

  void HandlersShowWhatTheyThrow() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, message);
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Set after the start, so that the failure comes from the question Cancel asks. The single
    // question counted below shows that the click got that far before the throw.
    boxes.confirmFailure = failure;
    QTest::mouseClick(form->Container->btCancel, Qt::LeftButton);
    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(boxes.errors, QStringList{message});
    QVERIFY(form->isVisible());
    // The wizard still works: Cancel asks again, and Yes closes it.
    boxes.confirmFailure = nullptr;
    boxes.answers.push_back(true);
    QTest::mouseClick(form->Container->btCancel, Qt::LeftButton);
    QVERIFY(!form->isVisible());
  }

  // Def_Lang may be a name in any case or a decimal id, and each row must end at the numeric id.
  void ChoosesTheDefaultLanguage_data() {
    QTest::addColumn<QString>("defLang");
    QTest::addColumn<int>("language");
    QTest::newRow("name") << "English" << 9;
    QTest::newRow("lower case") << "english" << 9;
    QTest::newRow("upper case") << "GERMAN" << 7;
    QTest::newRow("decimal id") << "9" << 9;
  }

  void ChoosesTheDefaultLanguage() {
    QFETCH(QString, defLang);
    QFETCH(int, language);
    ProgramFolder folder;
    SetupDataText data;
    // Relies on the default text holding exactly Def_Lang=English. Were it written differently,
    // nothing would be replaced, and the rows expecting 9 could pass without testing their value.
    data.general.replace(QStringLiteral("Def_Lang=English"), QStringLiteral("Def_Lang=") + defLang);
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    // The container and the language manager each report a language, and the two must agree.
    QCOMPARE(form->Container->Language(), language);
    QCOMPARE(form->LanguageManager->CurrentLanguage(), language);
  }

  // --language: the wizard starts in it, every text and the list alike, and may still change.
  void StartsInTheLanguageAskedFor() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    // The setup data still names English as its default, so the 7 passed here has to win over it.
    const auto form = folder.Start(boxes, 7);
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    QCOMPARE(form->LanguageManager->CurrentLanguage(), 7);
    QCOMPARE(form->Container->btNext->text(), QStringLiteral("Weiter >"));
    auto* welcome = form->Container->FindPage<TfrmWelcome>(Page_Welcome);
    QVERIFY(welcome != nullptr);
    QCOMPARE(welcome->cbLanguage->currentText(), QStringLiteral("German"));
  }

  // Only the low 8 bits of Style count, and the band shows when they are not zero: 256 leaves 0
  // and gives no band, 257 leaves 1 and gives one. A missing key acts like 0.
  void StyleDecidesTheHeaderBand_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("band");
    QTest::newRow("missing") << "" << false;
    QTest::newRow("0") << "Style=0" << false;
    QTest::newRow("1") << "Style=1" << true;
    QTest::newRow("2") << "Style=2" << true;
    QTest::newRow("256 is 0 in 8 bits") << "Style=256" << false;
    QTest::newRow("257 is 1 in 8 bits") << "Style=257" << true;
  }

  void StyleDecidesTheHeaderBand() {
    QFETCH(QString, style);
    QFETCH(bool, band);
    ProgramFolder folder;
    SetupDataText data;
    // The row "missing" puts an empty text here, which leaves a blank line and no Style key.
    data.general.replace(QStringLiteral("Style=1"), style);
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    // The heights differ by the band's 49 pixels: 301 for the page area and 56 for the button area
    // make 357, and the band makes it 406.
    QCOMPARE(form->size(), QSize(575, band ? 406 : 357));
    // Equal limits mean that the user cannot resize the window, which the fixed places of its
    // parts depend on.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const TfrmContainter& wizard = *form->Container;
    QCOMPARE(wizard.TopPanel->isHidden(), !band);
    // The page area keeps its size either way.
    QCOMPARE(wizard.Panel3->size(), QSize(575, 301));
    QCOMPARE(wizard.Panel3->y(), band ? 49 : 0);
  }

  // Geometry is relative to the parent widget, so the numbers add up level by level: 49 + 301 + 56
  // = 406 down the window, and 185 + 390 = 575 across the page area.
  void BuildsTheFrameAtItsPlaces() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    form->PlaceAtScreenCentre();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->availableGeometry();
    // Within the width of a window frame, which is not known before the window is shown.
    QVERIFY(std::abs(form->geometry().center().x() - screen.center().x()) <= 4);
    QVERIFY(std::abs(form->geometry().center().y() - screen.center().y()) <= 4);
    QCOMPARE(form->windowTitle(), QStringLiteral("Setup Wizard - Snake"));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // A size in pixels rather than points keeps the texts in step with the fixed layout whatever
    // the screen's resolution.
    QCOMPARE(form->font().pixelSize(), 11);

    const TfrmContainter& wizard = *form->Container;
    QCOMPARE(wizard.geometry(), QRect(0, 0, 575, 406));
    QCOMPARE(wizard.TopPanel->geometry(), QRect(0, 0, 575, 49));
    QCOMPARE(wizard.lTopString->pos(), QPoint(16, 16));
    QVERIFY(wizard.lTopString->font().bold());
    QCOMPARE(wizard.Image1->geometry(), QRect(0, 0, 185, 301));
    QVERIFY(!wizard.Image1->pixmap().isNull());
    QCOMPARE(wizard.pContainer->geometry(), QRect(185, 0, 390, 301));
    // The page is inset by 5 pixels on each side of its container: 390 - 10 = 380 and 301 - 10 =
    // 291.
    QCOMPARE(wizard.Pages().front()->geometry(), QRect(5, 5, 380, 291));
    QCOMPARE(wizard.Panel2->geometry(), QRect(0, 350, 575, 56));
    QCOMPARE(wizard.lbAppName1->pos(), QPoint(8, 2));
    QCOMPARE(wizard.lbAppName1->text(), QStringLiteral("Orvelle Installer"));
    QVERIFY(!wizard.lbAppName1->isEnabled());
    // The label's width depends on the installed font, so the line beside it is checked against
    // the measured width. It starts 8 pixels after the label and ends 8 before the window's right
    // edge.
    const int labelRight = 8 + wizard.lbAppName1->width();
    QCOMPARE(wizard.Bevel->geometry().topLeft(), QPoint(labelRight + 8, 8));
    QCOMPARE(wizard.Bevel->x() + wizard.Bevel->width(), 575 - 8);
    QCOMPARE(wizard.Panel1->geometry(), QRect(0, 15, 575, 41));
    QCOMPARE(wizard.Panel4->geometry(), QRect(212, 0, 363, 41));
    for (const QPushButton* button :
         {wizard.btBack, wizard.btNext, wizard.btFinish, wizard.btCancel}) {
      QCOMPARE(button->size(), QSize(75, 25));
      QCOMPARE(button->y(), 8);
      // Neither default nor auto-default, so that Enter does not press a button through Qt's
      // default button handling.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    QCOMPARE(wizard.btCancel->x(), 277);
    // Next ends at 194 + 75 = 269, which leaves a gap of 8 pixels before Cancel at 277.
    QCOMPARE(wizard.btNext->x(), 194);
    QVERIFY(wizard.btBack->isHidden());
  }
};

// Supplies main with the application object that widgets need before they are built. The moc
// output is included after it because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
