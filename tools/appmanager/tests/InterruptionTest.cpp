#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "CabBuilder.h"
#include "TestHome.h"

namespace {

using Snapshot = QMap<QString, QByteArray>;  // every file under the home folder and its bytes

// The real program, ended by a signal at a random moment of an installation over an earlier one.
// Afterwards (for SIGKILL: after the next run) the home folder must hold exactly the whole former
// installation or exactly the whole new one: no mixture, and no temporary file.
// APPMANAGER_INTERRUPT_ROUNDS sets the rounds per signal (default 20, 8 in sanitizer builds).
class InterruptionTest : public testing::Test {
 protected:
  void SetUp() override {
    // Two packages that differ in every file; a large program gives the copying some length.
    for (const char* version : {"A", "B"}) {
      auto members = GoodPackageMembers();
      for (CabMember& member : members) member.data += QByteArray("\nversion ") + version;
      members[0].data += QByteArray(3 * 1024 * 1024, version[0]);
      const QString dir = home_.DeliveryDir() + QStringLiteral("/") + QLatin1String(version);
      WriteFile(dir + QStringLiteral("/Vornik.ini"), kTestDescription);
      WriteFile(dir + QStringLiteral("/Vornik.cab"), BuildCabinet(members));
    }
  }
  QString Description(char version) const {
    return home_.DeliveryDir() + QStringLiteral("/%1/Vornik.ini").arg(QChar::fromLatin1(version));
  }

  void Begin(QProcess& process, const QString& description) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.Home());
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("APPMANAGER_NO_MESSAGE_BOX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start(QStringLiteral(APPMANAGER_PROGRAM), {description});
    ASSERT_TRUE(process.waitForStarted(60000)) << "appmanager did not start";
  }
  static void End(QProcess& process) {
    if (!process.waitForFinished(60000)) {
      ADD_FAILURE() << "appmanager did not end";
      process.kill();
      process.waitForFinished();
    }
  }
  // Runs to the end; returns the exit status.
  int Run(const QString& description) const {
    QProcess process;
    Begin(process, description);
    End(process);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  Snapshot Files() const {
    Snapshot files;
    QDirIterator it(home_.Home(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files.insert(QDir(home_.Home()).relativeFilePath(path), ReadFile(path));
    }
    return files;
  }

  void Soak(bool kill) {
    const int rounds = qEnvironmentVariableIntValue("APPMANAGER_INTERRUPT_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("APPMANAGER_INTERRUPT_ROUNDS")
                           : DEFAULT_INTERRUPT_ROUNDS;
    // The whole installations, and how long one takes, to spread the signals across it.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Run(Description('A')), 0);
    const Snapshot a = Files();
    ASSERT_EQ(Run(Description('B')), 0);
    const Snapshot b = Files();
    const qint64 span = std::max<qint64>(clock.elapsed() / 2, 10) * 6 / 5;
    ASSERT_NE(a, b);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, span);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int endedNew = 0;
    char current = 'B';
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      const char next = current == 'A' ? 'B' : 'A';
      QProcess process;
      Begin(process, Description(next));
      // The point of the test is a signal at an arbitrary moment: this is not a wait for a state.
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
      if (kill) {
        process.kill();
      } else {
        process.terminate();
      }
      End(process);
      if (!kill && process.exitStatus() == QProcess::NormalExit) {
        EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1) << process.exitCode();
      }
      // After a kill, the next run mends first; its description file is missing, so it then
      // fails without changing anything.
      if (kill) {
        EXPECT_EQ(Run(home_.DeliveryDir() + QStringLiteral("/missing.ini")), 1);
      }

      const Snapshot after = Files();
      const Snapshot& former = current == 'A' ? a : b;
      const Snapshot& wanted = next == 'A' ? a : b;
      if (after == wanted) {
        ++endedNew;
        current = next;
      } else if (after != former) {
        ADD_FAILURE() << "neither the former nor the new installation: "
                      << QStringList(after.keys()).join(u' ').toStdString();
        return;
      }
    }
    std::printf("%s: %d rounds, %d ended with the new installation, %d with the former one\n",
                kill ? "SIGKILL" : "SIGTERM", rounds, endedNew, rounds - endedNew);
  }

  TestHome home_;
};

TEST_F(InterruptionTest, TerminatedInstallationsAreWhole) {
  Soak(false);
}

TEST_F(InterruptionTest, KilledInstallationsAreMadeWholeByTheNextRun) {
  Soak(true);
}

}  // namespace
