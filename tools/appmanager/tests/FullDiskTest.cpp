// An installation that runs out of room says so, and leaves nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>

#include "AppManagerProcess.h"
#include "CabBuilder.h"
#include "TestHome.h"

namespace {

// Runs the program with its folder for programs on a tmpfs of 256 KiB, in a mount namespace of
// its own (so only root can), and lists what that folder holds afterwards on the last line. A
// file of 10,000 bytes there already makes the write that meets the end of the room a short one.
constexpr char kOnASmallDisk[] =
    "mount -t tmpfs -o size=256k tmpfs \"$HOME/.local/bin\" || exit 99\n"
    "head -c 10000 /dev/zero >\"$HOME/.local/bin/other\"\n"
    "\"$@\"\nstatus=$?\necho \"left: $(ls -A \"$HOME/.local/bin\")\"\nexit $status\n";

TEST(FullDiskTest, AFullDiskIsNamedAsTheCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs needs root";
  TestHome home;
  std::vector<CabMember> members = GoodPackageMembers();
  members[0].data = QByteArray(1024 * 1024, 'x');  // four times the room there is
  WriteFile(home.PackageFile(), BuildCabinet(members));
  ASSERT_TRUE(QDir().mkpath(home.Home() + QStringLiteral("/.local/bin")));
  const AppManagerRun run = RunAppManager(
      home, {home.DescriptionFile()}, {}, 60000,
      {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
       QString::fromLatin1(kOnASmallDisk), QStringLiteral("sh")});
  if (run.status == 99) GTEST_SKIP() << "no tmpfs here: " << run.err.toStdString();
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("Unknown error"))) << run.err.toStdString();
  EXPECT_TRUE(run.out.endsWith(QStringLiteral("left: other\n"))) << run.out.toStdString();
}

}  // namespace
