/*
 * Checks how the wizard finds, fills in and shows its licence text, by starting it on a prepared
 * program folder and reading the licence page's text box. The setup data and licence files have to
 * be written before the start, because the start loads the licence. Afterwards the tests look at
 * the text shown, the messages recorded and the files the folder gained. Further cases cover
 * licences that stop the start, very long words, and edits typed into the page.
 */
#include <sys/resource.h>

#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <csignal>
#include <optional>

#include "FifoGuard.h"
#include "WizardFixture.h"
#include "platform/RtfReader.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"

namespace {

// Writing any byte to a regular file fails while this lives, even for root: the copy of the
// neutral licence fails as it would in a read-only folder.
class NoFileWrites {
 public:
  NoFileWrites() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Going past the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
    // leaves the write to fail with EFBIG, so this has to come before the limit drops.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit goes down. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  // A copy would lift the limit on its own destruction, while the first guard still lives.
  NoFileWrites(const NoFileWrites&) = delete;
  NoFileWrites& operator=(const NoFileWrites&) = delete;
  ~NoFileWrites() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // Comes after the limit is back, so that no write can meet the zero limit with the default
    // action restored.
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// Lists folders too, so a folder created by mistake shows up as well. Hidden entries are left out.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The cast is unchecked: the licence page must stay at index 1 of the container. The reference is
// good only while the form lives.
const TfrmLicense& LicensePage(const TfmSetup& form) {
  return *static_cast<const TfrmLicense*>(form.Container->Pages().at(1));
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
class LicensePageTest : public QObject {
  Q_OBJECT

 private slots:
  void LoadsTheLanguagesLicence_data() {
    QTest::addColumn<QString>("eulaLine");  // replaces "2.EULA=EULA" in the English section
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("ownFile");  // written as "EULA_<language>.txt" when not empty
    QTest::addColumn<bool>("noFileWrites");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("added");  // files the program folder gains
    const QString neutral = QStringLiteral("Neutral licence of Snake");
    // The company name in the setup data is itself "Acme %AppName%", so the placeholder becomes
    // "Acme Snake". The neutral licence is not copied when the language has its own file.
    QTest::newRow("own file") << "2.EULA=EULA"
                              << "English" << QByteArray("Own %companyname%!") << false
                              << "Own Acme Snake!" << QStringList{};
    // The \par turns into a line break, the font table adds no text, and placeholders are filled
    // in RTF text too.
    QTest::newRow("own RTF file")
        << "2.EULA=EULA"
        << "English" << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\b Bold}\\par %APPNAME%}")
        << false << "Bold\nSnake" << QStringList{};
    QTest::newRow("neutral copied for English")
        << "2.EULA=EULA"
        << "English" << QByteArray() << false << neutral << QStringList{"EULA_English.txt"};
    QTest::newRow("neutral copied for German")
        << "2.EULA=EULA"
        << "German" << QByteArray() << false << neutral << QStringList{"EULA_German.txt"};
    // Replacing the line with nothing removes the key, so the base name is empty and the copy is
    // called "_English.txt".
    QTest::newRow("no base name") << ""
                                  << "English" << QByteArray() << false << neutral
                                  << QStringList{"_English.txt"};
    // A zero limit still lets a file be created, so the empty list also demands that no empty copy
    // stays behind.
    QTest::newRow("copy impossible: neutral read directly")
        << "2.EULA=EULA"
        << "English" << QByteArray() << true << neutral << QStringList{};
    // From here on the base name holds a path or dots. Such a name gets no copy; the neutral
    // licence is shown straight away.
    QTest::newRow("parent folder")
        << "2.EULA=../EULA"
        << "English" << QByteArray() << false << neutral << QStringList{};
    QTest::newRow("bare dots") << "2.EULA=.."
                               << "English" << QByteArray() << false << neutral << QStringList{};
    QTest::newRow("slash") << "2.EULA=sub/EULA"
                           << "English" << QByteArray() << false << neutral << QStringList{};
    QTest::newRow("backslash") << "2.EULA=sub\\EULA"
                               << "English" << QByteArray() << false << neutral << QStringList{};
    QTest::newRow("absolute") << "2.EULA=/tmp/EULA"
                              << "English" << QByteArray() << false << neutral << QStringList{};
  }

  void LoadsTheLanguagesLicence() {
    QFETCH(QString, eulaLine);
    QFETCH(QString, language);
    QFETCH(QByteArray, ownFile);
    QFETCH(bool, noFileWrites);
    QFETCH(QString, shown);
    QFETCH(QStringList, added);
    ProgramFolder folder;
    SetupDataText data;
    data.english.replace(QStringLiteral("2.EULA=EULA"), eulaLine);
    // The language sections outside the English one carry the same key, so the German row sees the
    // changed line too.
    data.extraSections.replace(QStringLiteral("2.EULA=EULA"), eulaLine);
    data.general.replace(QStringLiteral("Def_Lang=English"),
                         QStringLiteral("Def_Lang=") + language);
    folder.WriteSetupData(data.Text());
    if (!ownFile.isEmpty()) folder.WriteFile(QStringLiteral("EULA_%1.txt").arg(language), ownFile);
    // Listed after the test's own files are written, so that whatever is new later comes from the
    // start.
    const QStringList before = FilesIn(folder.Path());
    ScriptedMessageBoxes boxes;
    std::unique_ptr<TfmSetup> form;
    {
      // The guard ends with this block, before the checks, so that a test log sent to a file can
      // be written again. The form is declared outside and outlives it.
      std::optional<NoFileWrites> blocked;
      if (noFileWrites) blocked.emplace();
      form = folder.Start(boxes);
    }
    QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
    QCOMPARE(LicensePage(*form).RichEdit1->toPlainText(), shown);
    QStringList after = FilesIn(folder.Path());
    for (const QString& name : before) after.removeOne(name);
    QCOMPARE(after, added);
    QVERIFY(!QFile::exists(folder.Path() + QStringLiteral("../EULA_English.txt")));
    // The copy keeps the placeholder as it is; the name is filled in only for display.
    for (const QString& name : added) {
      QFile copy(folder.FilePath(name));
      QVERIFY(copy.open(QIODevice::ReadOnly));
      QCOMPARE(copy.readAll(), QByteArray("Neutral licence of %AppName%"));
    }
  }

  // The first start creates EULA_English.txt. The second finds that file and prefers it, so a
  // later change to the neutral licence does not show.
  void TheCopyIsMadeOnce() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    QVERIFY(!folder.Start(boxes)->StartupFailed());
    folder.WriteFile(QStringLiteral("EULA_Neutral.txt"), "A newer neutral text");
    const auto second = folder.Start(boxes);
    QCOMPARE(LicensePage(*second).RichEdit1->toPlainText(),
             QStringLiteral("Neutral licence of Snake"));
  }

  // With both files gone, the message names the language's file and not the neutral one. Only its
  // beginning is compared, as the rest may vary.
  void NeitherFileNamesTheLanguagesPath() {
    ProgramFolder folder;
    QFile::remove(folder.FilePath(QStringLiteral("EULA_Neutral.txt")));
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(form->StartupFailed());
    QCOMPARE(boxes.errors.size(), 1);
    const QString expected = QStringLiteral("Cannot open file \"%1\".")
                                 .arg(folder.FilePath(QStringLiteral("EULA_English.txt")));
    QVERIFY2(boxes.errors.front().startsWith(expected), qPrintable(boxes.errors.front()));
  }

  // A licence is a regular file of at most 1 MB, and the names filled into it may not make it
  // longer than 2 Mi characters; anything else stops the start with a message naming the file.
  void RefusesLicencesOfTheWrongKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // empty: the licence is shown
    QTest::newRow("FIFO") << "fifo" << QStringLiteral("It is not a regular file.");
    QTest::newRow("folder") << "folder" << QStringLiteral("It is not a regular file.");
    QTest::newRow("1 MB and a byte") << "over" << QStringLiteral("is larger than the 1 MB");
    QTest::newRow("exactly 1 MB") << "cap" << QString();
    QTest::newRow("names past the cap")
        << "names" << QStringLiteral("would grow past 2097152 characters");
    QTest::newRow("names up to the cap") << "names at cap" << QString();
  }

  void RefusesLicencesOfTheWrongKind() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    ProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("EULA_English.txt"));
    // Opening a FIFO for reading normally blocks until a writer comes, so the file's kind has to
    // be checked without waiting on it.
    std::optional<FifoGuard> fifo;
    if (kind == u"fifo") {
      fifo.emplace(path);
      QVERIFY(fifo->Made());
    }
    if (kind == u"folder") QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("EULA_English.txt")));
    const QByteArray line("A licence line.\n");
    const qint64 cap = kMaxLicenceBytes;
    if (kind == u"over" || kind == u"cap") {
      // The division rounds down, so one line more always gives at least cap + 1 bytes, enough to
      // cut either size from.
      QByteArray text = line.repeated(cap / line.size() + 1);
      text.truncate(kind == u"over" ? cap + 1 : cap);
      folder.WriteFile(QStringLiteral("EULA_English.txt"), text);
    }
    if (kind.startsWith(u"names")) {
      // 100 company names of 20000 characters: 2 Mi characters and a few more.
      SetupDataText data;
      data.general.replace(QStringLiteral("CompanyName=Acme %AppName%"),
                           QStringLiteral("CompanyName=") + QString(20000, u'c'));
      folder.WriteSetupData(data.Text());
      // Each placeholder with its space grows to 20001 characters: 104 of them make 2080104, below
      // 2097152, and 105 make 2100105, above it. The file itself has at most 1470 bytes, so the
      // size limit plays no part.
      const int count = kind == u"names" ? 105 : 104;
      folder.WriteFile(QStringLiteral("EULA_English.txt"),
                       QByteArray("%CompanyName% ").repeated(count));
    }
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    if (fifo) QVERIFY(!fifo->ReaderWaited());
    if (reason.isEmpty()) {
      QVERIFY2(!form->StartupFailed(), qPrintable(boxes.errors.join(u'\n')));
      QVERIFY(!LicensePage(*form).RichEdit1->document()->isEmpty());
      return;
    }
    QVERIFY(form->StartupFailed());
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.front().contains(QStringLiteral("\"%1\"").arg(path)),
             qPrintable(boxes.errors.front()));
    QVERIFY2(boxes.errors.front().contains(reason), qPrintable(boxes.errors.front()));
  }

  // A word longer than the line is not broken anywhere (which Qt lays out in quadratic time); the
  // box scrolls sideways to it instead.
  void LongWordsAreNotBrokenAnywhere() {
    ProgramFolder folder;
    folder.WriteFile(QStringLiteral("EULA_English.txt"), QByteArray(20000, 'w') + " end");
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    QTextEdit& box = *LicensePage(*form).RichEdit1;
    QCOMPARE(box.wordWrapMode(), QTextOption::WordWrap);
    form->show();
    // Leads to the licence page. The scroll bar's range depends on the layout, so the page has to
    // be on show before it is checked.
    QTest::mouseClick(form->Container->btNext, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(box.horizontalScrollBar()->maximum() > 0);
  }

  void ShownPageIsEditableAndReloadingDropsEdits() {
    ProgramFolder folder;
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    QTest::mouseClick(form->Container->btNext, Qt::LeftButton);
    QTextEdit& box = *LicensePage(*form).RichEdit1;
    QVERIFY(!box.isReadOnly());
    QVERIFY(!LicensePage(*form).ReadOnly());
    // The cursor at the start is why the typed text lands in front of the licence below.
    QCOMPARE(box.textCursor().position(), 0);
    QTest::keyClicks(&box, "typed ");
    QCOMPARE(box.toPlainText(), QStringLiteral("typed Neutral licence of Snake"));
    // Loads the licence text again; the edit existed only in the box and is lost.
    form->LanguageChanged();
    QCOMPARE(box.toPlainText(), QStringLiteral("Neutral licence of Snake"));
  }
};

// Creates the application object that widgets need before any test runs. The .moc file is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(LicensePageTest)
#include "LicensePageTest.moc"
