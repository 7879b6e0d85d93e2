/*
 * Tests the built program from outside: each test starts it as a child process, then looks at its
 * exit status, its output and the files it left. The fixture's Start gives the child the temporary
 * home and its registry file, and chooses between an offscreen run with boxes turned off and a run
 * with no display settings. Registered reads that same registry file from the test's side. Since
 * gtest makes a new fixture for each test, no installation or registration passes from one test to
 * the next, but runs inside a test build on each other.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "CabBuilder.h"
#include "Registration.h"
#include "TestHome.h"
#include "core/AppManagerKey.h"
#include "core/RegistryStore.h"

namespace {

// The status stays -1 when the program crashed or had to be killed, so it matches none of the
// statuses the tests expect.
struct ProcessResult {
  int status = -1;
  QString out;
  QString err;
};

// The real program, in a temporary home with its own registry file and no message boxes.
class CommandLineTest : public testing::Test {
 protected:
  // Start passes this path as SETUP_REGISTRY and Registered opens it, so the program and the test
  // look at the same file.
  QString Registry() const { return home_.Home() + QStringLiteral("/registry"); }

  // Without a display the program must decide on its own that no box can be answered.
  enum class Screen { OffscreenWithoutBoxes, None };

  // Runs the program to its end and collects its output. The child inherits the test's environment
  // and current folder, apart from the variables changed here; `extra` is put on top.
  ProcessResult Start(const QStringList& arguments, Screen screen = Screen::OffscreenWithoutBoxes,
                      const std::map<QString, QString>& extra = {}) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.Home());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_STATE_HOME"));
    environment.insert(QStringLiteral("SETUP_REGISTRY"), Registry());
    // Removed first for both kinds of screen: a value inherited from the developer's shell would
    // turn the boxes off and hide what the program decides by itself.
    environment.remove(QStringLiteral("APPMANAGER_NO_MESSAGE_BOX"));
    if (screen == Screen::OffscreenWithoutBoxes) {
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      environment.insert(QStringLiteral("APPMANAGER_NO_MESSAGE_BOX"), QStringLiteral("1"));
    } else {
      // With all three gone, neither a platform nor a display is named, even when the tests run on
      // a desktop.
      for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
      }
    }
    // Comes after the removals, so a test can ask for Screen::None and still name a DISPLAY of its
    // own.
    for (const auto& [name, value] : extra) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(APPMANAGER_PROGRAM), arguments);
    ProcessResult run;
    // A box that waits for an answer would show up here, as a run that does not end within a
    // minute.
    if (!process.waitForFinished(60000)) {
      ADD_FAILURE() << "appmanager did not end";
      process.kill();
      process.waitForFinished();
      return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
  }

  // Gives nullopt when the key has no default value, which is how the tests see that nothing is
  // registered.
  std::optional<QString> Registered() const {
    return RegistryStore(Registry()).ReadDefaultValue(kAppManagerKey);
  }

  TestHome home_;
};

// Covers no arguments, an unknown option, too many arguments for each option, and "--" with
// nothing after it.
TEST_F(CommandLineTest, WrongUsageExitsWithTwo) {
  const QStringList cases[] = {
      {},
      {QStringLiteral("--bogus")},
      {QStringLiteral("a.ini"), QStringLiteral("b.ini")},
      {QStringLiteral("--register"), QStringLiteral("a"), QStringLiteral("b")},
      {QStringLiteral("--unregister"), QStringLiteral("x")},
      {QStringLiteral("--help"), QStringLiteral("x")},
      {QStringLiteral("--")},
      {QStringLiteral("--uninstall"), QStringLiteral("x")},
      {QStringLiteral("--version"), QStringLiteral("x")},
  };
  for (const QStringList& arguments : cases) {
    const ProcessResult run = Start(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("appmanager: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("\nTry 'appmanager --help'.\n")))
        << run.err.toStdString();
    // One line for the fault and one for the hint, so the fault's text may not hold a line break
    // itself.
    EXPECT_EQ(run.err.count(u'\n'), 2) << run.err.toStdString();
  }
  // The wrong calls of --register and --unregister must be refused before the registry file is
  // made.
  EXPECT_FALSE(QFile::exists(Registry()));
}

TEST_F(CommandLineTest, HelpExitsWithZero) {
  const ProcessResult run = Start({QStringLiteral("--help")});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: appmanager"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("appmanager --uninstall\n")))
      << run.out.toStdString();
}

TEST_F(CommandLineTest, VersionIsTheProjectsVersion) {
  const ProcessResult run = Start({QStringLiteral("--version")});
  EXPECT_EQ(run.status, 0);
  // EXPECTED_VERSION is a string literal from the build, joined to its neighbours by the compiler.
  EXPECT_EQ(run.out, QStringLiteral("appmanager " EXPECTED_VERSION "\n"));
}

TEST_F(CommandLineTest, RegistersItselfAnotherProgramAndUnregisters) {
  ProcessResult run = Start({QStringLiteral("--register")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // Without an argument the program records its own path, and as an absolute one.
  EXPECT_EQ(Registered(), QFileInfo(QStringLiteral(APPMANAGER_PROGRAM)).absoluteFilePath());

  // A relative program path is recorded as an absolute one.
  const QString program = home_.Home() + QStringLiteral("/bin/fake manager");
  WriteFile(program, "#!/bin/sh\n");
  // WriteFile makes a plain file, and a program that is not executable would be refused.
  ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
  const QString cwd = QDir::currentPath();
  // The child inherits this folder, and "bin/fake manager" is resolved against it. The old folder
  // is restored before the results are checked, so that a failed check cannot leave later tests in
  // a home that is gone. The blank in the name shows that the path is kept whole.
  ASSERT_TRUE(QDir::setCurrent(home_.Home()));
  run = Start({QStringLiteral("--register"), QStringLiteral("bin/fake manager")});
  ASSERT_TRUE(QDir::setCurrent(cwd));
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(Registered(), program);

  run = Start({QStringLiteral("--unregister")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(Registered(), std::nullopt);
  // Unregistering again is harmless.
  EXPECT_EQ(Start({QStringLiteral("--unregister")}).status, 0);
}

TEST_F(CommandLineTest, RegistrationFailuresExitWithOneAndChangeNothing) {
  const QString notExecutable = home_.Home() + QStringLiteral("/plain.txt");
  WriteFile(notExecutable, "text");
  // A missing file, a file without the execute permission, and a folder, which has that permission
  // but is no file.
  for (const QString& program :
       {home_.Home() + QStringLiteral("/absent"), notExecutable, home_.Home()}) {
    const ProcessResult run = Start({QStringLiteral("--register"), program});
    EXPECT_EQ(run.status, 1) << program.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("is not an executable file")))
        << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Registry()));

  // A registry that cannot be read must stop both options. The last check shows that it is not
  // replaced by a fresh one, which would lose what it held.
  WriteFile(Registry(), "not a registry");
  for (const QString& option : {QStringLiteral("--register"), QStringLiteral("--unregister")}) {
    const ProcessResult run = Start({option});
    EXPECT_EQ(run.status, 1) << option.toStdString();
    EXPECT_TRUE(run.err.contains(Registry())) << run.err.toStdString();
  }
  EXPECT_EQ(ReadFile(Registry()), QByteArray("not a registry"));
}

// The cabinet's entries carry no execute attribute, so the installation itself has to make the
// program executable.
TEST_F(CommandLineTest, InstallsFromADescriptionFile) {
  WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
  const ProcessResult run = Start({home_.DescriptionFile()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(home_.Home() + QStringLiteral("/.local/bin/vornik")).isExecutable());
  EXPECT_TRUE(
      QFile::exists(home_.DataHome() + QStringLiteral("/applications/org.vornik.Vornik.desktop")));
}

TEST_F(CommandLineTest, UninstallsWhatItInstalled) {
  // Nothing has been installed in this home yet, so this is an error with its own message.
  ProcessResult run = Start({QStringLiteral("--uninstall")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing is installed"))) << run.err.toStdString();

  WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
  ASSERT_EQ(Start({home_.DescriptionFile()}).status, 0);
  run = Start({QStringLiteral("--uninstall")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // Looks at the whole home, so it also finds folders' leftover files such as the installation's
  // own records.
  EXPECT_TRUE(home_.FilesUnderHome().isEmpty()) << home_.FilesUnderHome().join(u' ').toStdString();

  ASSERT_EQ(Start({home_.DescriptionFile()}).status, 0);
  const QString changed = home_.Home() + QStringLiteral("/.local/bin/vornik");
  // Stands for a file the user has changed: its content no longer matches what was installed.
  WriteFile(changed, "mine now");
  run = Start({QStringLiteral("--uninstall")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("left in place:\n  ") + changed))
      << run.err.toStdString();
  // Only the changed file may stay. The other installed files and the records go, although the
  // status is 1.
  EXPECT_EQ(home_.FilesUnderHome(), QStringList{QStringLiteral(".local/bin/vornik")});
}

// A display that is named but not there is no display: no abort, no box.
TEST_F(CommandLineTest, ADisplayThatIsNotThereIsNoDisplay) {
  // Looks for a display number without a socket, so that no X server answers. If X90 exists and
  // X91 does not, the test uses ":91".
  int display = 90;
  while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) ++display;
  const std::map<QString, QString> environment{
      {QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display)}};
  // The package is not there yet, so the run must fail for that reason and not because of the
  // display. With the package in place the same environment then has to succeed.
  ProcessResult run = Start({home_.DescriptionFile()}, Screen::None, environment);
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();
  WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
  run = Start({home_.DescriptionFile()}, Screen::None, environment);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
}

// The menu's and the icons' caches are refreshed after an install and an uninstall, where they
// exist; none is made where there was none.
TEST_F(CommandLineTest, RefreshesTheDesktopCachesThatExist) {
  const QString tools = home_.DeliveryDir() + QStringLiteral("/tools");
  const QString log = home_.DeliveryDir() + QStringLiteral("/tools.log");
  // Scripts with the names of the real tools, which write their own name and arguments to the log.
  // That shows whether, how and in what order they were called, without touching a real cache.
  for (const char* tool : {"update-desktop-database", "gtk-update-icon-cache"}) {
    const QString path = tools + u'/' + QLatin1String(tool);
    WriteFile(path,
              "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + QFile::encodeName(log) + "'\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
  }
  // The scripts' folder comes first, so they are found before tools of the same name on the
  // machine. The rest of PATH stays, since the scripts need basename.
  const std::map<QString, QString> environment{
      {QStringLiteral("PATH"), tools + u':' + qEnvironmentVariable("PATH")}};
  WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
  const QString applications = home_.DataHome() + QStringLiteral("/applications");
  const QString icons = home_.DataHome() + QStringLiteral("/icons/hicolor");

  ASSERT_EQ(Start({home_.DescriptionFile()}, Screen::OffscreenWithoutBoxes, environment).status, 0);
  ASSERT_EQ(
      Start({QStringLiteral("--uninstall")}, Screen::OffscreenWithoutBoxes, environment).status, 0);
  // The scripts create the log, so its absence proves that neither was called during the install
  // and the uninstall.
  EXPECT_FALSE(QFile::exists(log));

  // Empty files are enough, because only their existence counts. WriteFile also makes their
  // folders again if the uninstallation removed them.
  WriteFile(applications + QStringLiteral("/mimeinfo.cache"), "");
  WriteFile(icons + QStringLiteral("/icon-theme.cache"), "");
  ASSERT_EQ(Start({home_.DescriptionFile()}, Screen::OffscreenWithoutBoxes, environment).status, 0);
  ASSERT_EQ(
      Start({QStringLiteral("--uninstall")}, Screen::OffscreenWithoutBoxes, environment).status, 0);
  const QByteArray once = "update-desktop-database -q " + QFile::encodeName(applications) +
                          "\ngtk-update-icon-cache -q -t -f " + QFile::encodeName(icons) + "\n";
  // The two lines appear once for the installation and once for the uninstallation, the menu's
  // tool before the icons' each time.
  EXPECT_EQ(ReadFile(log), once + once);
}

TEST_F(CommandLineTest, AFailedInstallationExitsWithOneAndSaysWhy) {
  // Both kinds of run must report the failure on stderr and end, instead of waiting for an answer
  // to a box.
  for (const Screen screen : {Screen::OffscreenWithoutBoxes, Screen::None}) {
    const ProcessResult run = Start({home_.DescriptionFile()}, screen);  // the package is missing
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("The package \"%1\" does not exist.").arg(home_.PackageFile())))
        << run.err.toStdString();
    // The failure must leave no file behind, not even a record of the attempt.
    EXPECT_TRUE(home_.FilesUnderHome().isEmpty());
  }
}

// No variable names a display here, so the offscreen platform is the only one left to try.
TEST_F(CommandLineTest, InstallsWithoutAnyDisplay) {
  WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
  const ProcessResult run = Start({home_.DescriptionFile()}, Screen::None);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(home_.Home() + QStringLiteral("/.local/bin/vornik")).isExecutable());
}

}  // namespace
