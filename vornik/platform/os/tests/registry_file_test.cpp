// The registry file as the user's folder holds it: what stands in its place, and the permissions
// of what the registry creates.

#include "platform/os/registry/registry_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/os/registry/registry.h"
#include "platform/os/tests/device_dir_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char16_t* kKey = u"Software\\Orvelle Installer\\Vornik";

LONG WriteDword(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                   static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, bytes, 4), ERROR_SUCCESS);
  return RegCloseKey(key);
}

using RegistryFileTest = DeviceDirTest;

TEST_F(RegistryFileTest, AFifoInItsPlaceIsReadWithoutWaitingForAWriter) {
  ASSERT_EQ(::mkfifo(RegistryFile().c_str(), 0600), 0);
  std::future<RegistryFileReading> reading =
      std::async(std::launch::async, [file = RegistryFile()] { return ReadRegistryFile(file); });
  // Only a guard against hanging the test run: a reader that waits is released by a writer.
  if (reading.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    ADD_FAILURE() << "the read waits for a writer";
    int writer = ::open(RegistryFile().c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
  }
  RegistryFileReading result = reading.get();
  EXPECT_EQ(result.damage, "is not a regular file");
  EXPECT_TRUE(result.contents.empty());
}

TEST_F(RegistryFileTest, AFifoInItsPlaceIsKeptAsideAndReplacedByAFile) {
  ASSERT_EQ(::mkfifo(RegistryFile().c_str(), 0600), 0);
  std::future<LONG> written = std::async(std::launch::async, [] { return WriteDword(u"ikHS", 5); });
  ::testing::internal::CaptureStderr();
  if (written.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    ADD_FAILURE() << "the registry waits for a writer of the FIFO";
    int writer = ::open(RegistryFile().c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
  }
  EXPECT_EQ(written.get(), ERROR_SUCCESS);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(said,
              StartsWith("The device registry " + RegistryFile().string() +
                         " is not a regular file; it has been kept as registry.reg.damaged-"));
  struct stat info {};
  ASSERT_EQ(::lstat(RegistryFile().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_THAT(ReadText(RegistryFile()), HasSubstr("\"ikHS\"=dword:00000005\n"));
  EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(RegistryFileTest, FoldersItMakesAreTheUsersAloneAndTheFileFollowsTheUmask) {
  ScopedEnvironment device("VORNIK_DEVICE_DIR", (Folder() / "data" / "vornik" / "device").c_str());
  ScopedUmask open(0);
  EXPECT_EQ(WriteDword(u"ikHS", 1), ERROR_SUCCESS);
  for (const char* folder : {"data", "data/vornik", "data/vornik/device"}) {
    EXPECT_EQ(ModeOf(Folder() / folder), 0700u) << folder;
  }
  EXPECT_EQ(ModeOf(Folder() / "data" / "vornik" / "device" / "registry.reg"), 0666u);
}

}  // namespace
