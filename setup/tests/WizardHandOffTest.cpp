/*
 * Runs the complete wizard against a real child process and checks what follows the Finish step.
 * Each test prepares a program folder, starts the form on it and drives it by simulated clicks or
 * through RunPendingFinish. The outcome is read from files that the fake manager leaves beside
 * itself, from the scripted message boxes and from the form's own state. The hand-off blocks
 * inside the Finish click while it keeps processing events, so a test that acts during the wait
 * has to arm its timer before it clicks.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "WizardFixture.h"
#include "wizard/frContainer.h"
#include "wizard/frLicense.h"

namespace {

// A stand-in application manager in a folder whose name has a blank: it records its argument
// vector beside itself, then runs `tail` (a shell fragment).
QString WriteFakeManager(const ProgramFolder& folder, const QByteArray& tail = {}) {
  QDir(folder.Path()).mkdir(QStringLiteral("app manager"));
  const QString path = folder.FilePath(QStringLiteral("app manager/ceappmgr"));
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write the fake manager");
  // The record is written before `tail` runs, so it exists even when the tail never ends by
  // itself. Each argument gets a line of its own, which keeps a path with a blank recognisable as
  // one argument.
  script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$0.args\"\n" + tail);
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  folder.RegisterAppManager(path);
  return path;
}

// A missing record gives an empty list, which the tests read as "the manager did not run".
QStringList RecordedArguments(const QString& manager) {
  QFile file(manager + QStringLiteral(".args"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void ClickThrough(TfmSetup& form) {
  TfrmContainter& wizard = *form.Container;
  QTest::mouseClick(wizard.btNext, Qt::LeftButton);
  // The cast is unchecked: index 1 is the licence page only while the setup data use all three
  // pages.
  ClickChoice(static_cast<TfrmLicense*>(wizard.Pages().at(1))->rbAccept);
  QTest::mouseClick(wizard.btNext, Qt::LeftButton);
  QTest::mouseClick(wizard.btFinish, Qt::LeftButton);
}

}  // namespace

class WizardHandOffTest : public QObject {
  Q_OBJECT

 private slots:
  void FinishHandsTheDescriptionToTheManager() {
    ProgramFolder folder;
    const QString manager = WriteFakeManager(folder);
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    ClickThrough(*form);
    QCOMPARE(RecordedArguments(manager), (QStringList{manager, folder.FilePath("App.ini")}));
    QVERIFY(!form->isVisible());
    QVERIFY(boxes.errors.isEmpty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  void AnEmptyWizardFinishesOnceStartUpIsComplete() {
    ProgramFolder folder;
    const QString manager = WriteFakeManager(folder);
    SetupDataText data;
    // Without the three Use keys no page is left, so the container asks to finish during start-up
    // and the form can only note the request.
    data.general.replace(QStringLiteral("Use1=1\nUse2=1\nUse3=1\n"), QString());
    folder.WriteSetupData(data.Text());
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(!form->StartupFailed());
    QVERIFY(form->Container->Pages().empty());
    QVERIFY(form->FinishPending());
    QVERIFY(RecordedArguments(manager).isEmpty());  // nothing ran before the probe
    form->show();
    form->RunPendingFinish();
    QCOMPARE(RecordedArguments(manager), (QStringList{manager, folder.FilePath("App.ini")}));
    QVERIFY(!form->isVisible());
  }

  void AnEmptyWizardWithoutManagerNeverHandsOver() {
    ProgramFolder folder;
    SetupDataText data;
    data.general.replace(QStringLiteral("Use1=1\nUse2=1\nUse3=1\n"), QString());
    folder.WriteSetupData(data.Text());
    folder.UnregisterAppManager();
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    QVERIFY(form->StartupFailed());
    QVERIFY(!form->FinishPending());
    // Nothing is pending, so this call must have no effect; another attempt would add a second
    // entry to the errors compared below.
    form->RunPendingFinish();
    QCOMPARE(boxes.errors,
             QStringList{"No Active Sync found on the system. Setup will terminate!"});
  }

  void AFailedStartLeavesTheWizardOpen() {
    ProgramFolder folder;
    // A path is registered, so the start-up probe succeeds and the failure comes only when Finish
    // tries to run it.
    folder.RegisterAppManager(folder.FilePath(QStringLiteral("no such manager")));
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    ClickThrough(*form);
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.front().startsWith(QStringLiteral("System Error.  Code: 2.")),
             qPrintable(boxes.errors.front()));
    QVERIFY(form->isVisible());
    QVERIFY(!form->HandingOff());
    QVERIFY(form->Container->btFinish->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  void InputIsIgnoredWhileTheManagerRuns() {
    ProgramFolder folder;
    const QString manager = WriteFakeManager(folder, "sleep 1\n");
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    bool wasHandingOff = false;
    // The timer fires inside ClickThrough, while the hand-off processes events; 200 ms falls well
    // within the manager's one-second sleep.
    QTimer::singleShot(200, form.get(), [&] {
      wasHandingOff = form->HandingOff();
      QTest::mouseClick(form->Container->btCancel, Qt::LeftButton);
      QTest::mouseClick(form->Container->btBack, Qt::LeftButton);
      QTest::keyClick(form->Container->btCancel, Qt::Key_Space);
    });
    ClickThrough(*form);
    // Shows that the clicks really came during the wait; otherwise the checks below could pass
    // without testing anything.
    QVERIFY(wasHandingOff);
    QVERIFY(boxes.questions.isEmpty());
    QCOMPARE(form->Container->PageIndex(), 2);
    QVERIFY(!form->isVisible());
  }

  void ClosingDuringTheWaitEndsTheManager() {
    ProgramFolder folder;
    // This manager loops until it gets TERM, so the test can finish only if closing the window
    // ends the process. The trap leaves the marker file as proof.
    const QString manager = WriteFakeManager(
        folder, "trap 'echo ended > \"$0.term\"; exit 3' TERM\nwhile :; do sleep 0.05; done\n");
    ScriptedMessageBoxes boxes;
    const auto form = folder.Start(boxes);
    form->show();
    QTimer::singleShot(300, form.get(), [&] { form->close(); });
    ClickThrough(*form);
    QFile marker(manager + QStringLiteral(".term"));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray("ended\n"));
    QVERIFY(!form->isVisible());
    QVERIFY(!form->HandingOff());
  }
};

QTEST_MAIN(WizardHandOffTest)
#include "WizardHandOffTest.moc"
