// Every folder and file the application manager makes is closed to other users, whatever the
// umask: nobody else may put a program where the menu entry or the wizard will start it.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "AppManagerProcess.h"
#include "CabBuilder.h"
#include "TestHome.h"

namespace {

constexpr uid_t kNobody = 65534;

unsigned ModeOf(const QString& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
  return status.st_mode & 07777;
}

// Whether the user nobody can add a file to the folder, or open the file for writing. Asked in
// a child process that becomes nobody; it only makes system calls, so it is safe after fork().
bool NobodyMayChange(const QString& path, bool folder) {
  const QByteArray native = QFile::encodeName(folder ? path + QStringLiteral("/.intruder") : path);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(2);
    }
    const int fd = folder ? ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666)
                          : ::open(native.constData(), O_WRONLY);
    if (fd >= 0 && folder) ::unlink(native.constData());
    ::_exit(fd >= 0 ? 1 : 0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "cannot become nobody";
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

class PrivateFilesTest : public testing::Test {
 protected:
  QString Under(const char* relative) const {
    return home_.Home() + u'/' + QString::fromLatin1(relative);
  }

  // Installs the game and registers the application manager where the wizard looks for it (the
  // default registry file), both under umask 000.
  void InstallAndRegister() {
    const ScopedUmask open(0);
    WriteFile(home_.PackageFile(), BuildCabinet(GoodPackageMembers()));
    const AppManagerRun install = RunAppManager(home_, {home_.DescriptionFile()});
    ASSERT_EQ(install.status, 0) << install.err.toStdString();
    const AppManagerRun registration = RunAppManager(
        home_, {QStringLiteral("--register")},
        {{QStringLiteral("SETUP_REGISTRY"), {}}, {QStringLiteral("XDG_CONFIG_HOME"), {}}});
    ASSERT_EQ(registration.status, 0) << registration.err.toStdString();
  }

  // Everything the runs made under the home folder.
  QStringList Made() const {
    QStringList made;
    QDirIterator it(home_.Home(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) made << it.next();
    made.sort();
    return made;
  }

  TestHome home_;
};

TEST_F(PrivateFilesTest, UnderUmask000NothingMadeIsWritableByOthers) {
  InstallAndRegister();
  for (const char* base : {".local", ".local/bin", ".local/share", ".local/state", ".config"}) {
    EXPECT_EQ(ModeOf(Under(base)), 0700u) << base;
  }
  EXPECT_EQ(ModeOf(Under(".local/bin/vornik")), 0755u);
  EXPECT_EQ(ModeOf(Under(".config/vornik-setup/registry")), 0600u);
  const QStringList made = Made();
  EXPECT_GE(made.size(), 15);
  for (const QString& path : made) {
    if (path.endsWith(QStringLiteral("/registry")) && !path.contains(QStringLiteral(".config")))
      continue;  // the tests' own registry file (SETUP_REGISTRY) of the install run
    EXPECT_EQ(ModeOf(path) & 022, 0u) << path.toStdString();
  }
}

TEST_F(PrivateFilesTest, AnotherUserCanChangeNothingThatWasMade) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  InstallAndRegister();
  // The test's folders let nobody through, so that only the modes of what was made stop it.
  const QString root = QFileInfo(home_.Home()).path();
  ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(home_.Home()).constData(), 0755), 0);
  const QString open = root + QStringLiteral("/open");
  ASSERT_TRUE(QDir().mkpath(open));
  ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
  ASSERT_TRUE(NobodyMayChange(open, true)) << "nobody cannot reach the test's folders";
  for (const QString& path : Made()) {
    const bool folder = QFileInfo(path).isDir();
    EXPECT_FALSE(NobodyMayChange(path, folder)) << path.toStdString();
  }
}

}  // namespace
