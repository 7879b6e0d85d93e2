#pragma once
// A program folder for the wizard tests: OV.INI, setup data scrambled by the project's own
// `setupdata encode`, licence files, a registry store and message boxes that answer from a script.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

#include "core/RegistryStore.h"
#include "platform/MessageBoxes.h"
#include "wizard/fmSetup.h"

// Clicks a radio button on its indicator, where a user clicks.
inline void ClickChoice(QRadioButton* choice) {
  QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
}

// Written out, not taken from core/AppManagerKey.h: a manager registers itself under this very key,
// so the wizard's tests also hold the wizard to it.
inline const QString kAppManagerKeyAsRegistered =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE");

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  using MessageBoxes::ShowError;
  void ShowError(QWidget*, const QString& text, const QString& detail) override {
    errors.push_back(text);
    details.push_back(detail);
  }
  bool Confirm(QWidget*, const QString& text) override {
    questions.push_back(text);
    if (confirmFailure) std::rethrow_exception(confirmFailure);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  QStringList errors;
  QStringList details;  // one for each error, empty where there was none
  QStringList questions;
  // Thrown by Confirm when set, as a failure in the middle of a handler.
  std::exception_ptr confirmFailure;
  std::deque<bool> answers;
};

// The demo texts every fixture starts from; tests append or override keys.
struct SetupDataText {
  QString general = QStringLiteral(
      "AppName=Snake\nCompanyName=Acme %AppName%\nDef_Lang=English\nStyle=1\n"
      "Use1=1\nUse2=1\nUse3=1\n");
  QString english = QStringLiteral(
      "0.ConfirmQuit=Quit %AppName%?\n1.TopString=Welcome top\n1.String1=Hello\n"
      "1.String4=Language:\n2.TopString=Licence top\n2.License1=Read it\n2.Accept=Yes\n"
      "2.DoNotAccept=No\n2.EULA=EULA\n3.TopString=Finish top\n3.String1=Done\n"
      "4.NextBtn=Next >\n");
  QString extraSections = QStringLiteral(
      "[German]\n1.TopString=Willkommen\n1.String1=Hallo\n1.String4=Sprache:\n2.EULA=EULA\n"
      "2.Accept=Ja\n4.NextBtn=Weiter >\n3.TopString=Fertig\n");

  QString Text() const {
    return QStringLiteral("[General]\n") + general + QStringLiteral("[English]\n") + english +
           extraSections;
  }
};

class ProgramFolder {
 public:
  ProgramFolder() {
    WriteFile(QStringLiteral("OV.INI"), "[Setup Info]\nRes_file=Setup.dat\nini_file=App.ini\n");
    WriteFile(QStringLiteral("App.ini"), "[App]\n");
    WriteFile(QStringLiteral("EULA_Neutral.txt"), "Neutral licence of %AppName%");
    WriteSetupData(SetupDataText{}.Text());
    RegisterAppManager(QStringLiteral("/bin/true"));
  }

  QString Path() const { return dir_.path() + u'/'; }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  QString RegistryPath() const { return registry_.filePath(QStringLiteral("registry")); }

  void WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(FilePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      qFatal("cannot write the fixture file %s", qPrintable(name));
    }
  }

  // Scrambles the text with the authoring tool, as a setup author would.
  void WriteSetupData(const QString& text,
                      const QString& name = QStringLiteral("Setup.dat")) const {
    const QString plain = registry_.filePath(QStringLiteral("plain.ini"));
    QFile file(plain);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the plain setup data");
    file.write(text.toUtf8());
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(SETUPDATA_TOOL), {QStringLiteral("encode"), plain, FilePath(name)});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
      qFatal("setupdata encode failed: %s", tool.readAllStandardError().constData());
    }
  }

  void RegisterAppManager(const QString& path) const {
    RegistryStore(RegistryPath()).WriteDefaultValue(kAppManagerKeyAsRegistered, path);
  }
  void UnregisterAppManager() const {
    RegistryStore(RegistryPath()).RemoveDefaultValue(kAppManagerKeyAsRegistered);
  }

  std::unique_ptr<TfmSetup> Start(ScriptedMessageBoxes& boxes,
                                  std::optional<std::int32_t> language = std::nullopt) const {
    return std::make_unique<TfmSetup>(SetupSite{Path(), RegistryPath(), &boxes, language});
  }

 private:
  QTemporaryDir dir_;
  QTemporaryDir registry_;
};
