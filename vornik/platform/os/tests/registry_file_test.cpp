// The registry file as the user's folder holds it: what stands in its place, how large it may
// grow (and that keys the game does not own never stop it saving its own), and the permissions
// of what the registry creates.

#include "platform/os/registry/registry_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>

#include "platform/os/registry/registry.h"
#include "platform/os/tests/device_dir_fixture.h"

namespace {

using ::testing::EndsWith;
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
  // Captured before the write starts, which may say its line at once.
  ::testing::internal::CaptureStderr();
  std::future<LONG> written = std::async(std::launch::async, [] { return WriteDword(u"ikHS", 5); });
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

// Registry text of `bytes` at most, and less only by a line of about 25: a foreign key of long
// values, then one of short values that fills the end.
std::string RegistryOf(std::size_t bytes) {
  std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n";
  const auto fill = [&text](std::size_t upTo, std::size_t nameLength) {
    for (int i = 0;; ++i) {
      std::string line =
          "\"" + std::string(nameLength, 'v') + std::to_string(i) + "\"=dword:00000001\n";
      if (text.size() + line.size() + 1 > upTo) break;
      text += line;
    }
    text += "\n";
  };
  fill(bytes - 4096, 200);
  text += "[HKEY_LOCAL_MACHINE\\Software\\Tail]\n";
  fill(bytes, 1);
  return text;
}

// Registry text of many empty keys with short names, `bytes` at most: the most keys a byte can
// hold, and a file that grows when it is written again (a blank line follows every key).
std::string EmptyKeysOf(std::size_t bytes) {
  std::string text = "REGEDIT4\n\n";
  for (int i = 0;; ++i) {
    const std::string line = "[k" + std::to_string(i) + "]\n";
    if (text.size() + line.size() > bytes) return text;
    text += line;
  }
}

struct OversizeCase {
  const char* label;
  std::string (*make)();
  const char* reason;  // how the message names what was wrong with the file
};

void PrintTo(const OversizeCase& c, std::ostream* os) {
  *os << c.label;
}

class RegistryOversize : public RegistryFileTest,
                         public ::testing::WithParamInterface<OversizeCase> {};

// Keys the game does not own never stop it from saving its own values: the file is set aside
// once, whole, and the new one holds what the game wrote; later writes find room and say nothing.
TEST_P(RegistryOversize, AFileTooFullForTheGamesValuesIsSetAsideOnceAndTheValuesAreSaved) {
  const std::string original = GetParam().make();
  WriteText(RegistryFile(), original);
  std::string aside;
  for (DWORD round = 0; round < 3; ++round) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WriteDword(u"ikHS", round + 1), ERROR_SUCCESS) << round << RegistryFailureText();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 2u) << round;
    if (round == 0) {
      aside = entries[0] == "registry.reg" ? entries[1] : entries[0];
      EXPECT_THAT(said, StartsWith("The device registry " + RegistryFile().string() + " " +
                                   GetParam().reason));
      EXPECT_THAT(said, EndsWith("; it has been kept as " + aside +
                                 " and a new one holds the values written now.\n"));
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    } else {
      EXPECT_EQ(said, "") << round;
    }
    EXPECT_TRUE(ReadText(Folder() / aside) == original) << round;
    const std::string written = ReadText(RegistryFile());
    char value[32];
    std::snprintf(value, sizeof value, "\"ikHS\"=dword:%08x\n", static_cast<unsigned>(round + 1));
    EXPECT_THAT(written, HasSubstr(value)) << round;
    // Only the game's key, with only the value it wrote.
    EXPECT_EQ(written, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n" +
                           std::string(value) + "\n")
        << round;
  }
}

const std::string kGameKey = "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryOversize,
    ::testing::Values(
        // Complete, but the game's key does not fit beside what is there.
        OversizeCase{"nearlyFull", +[] { return RegistryOf(kRegistryMaxFileBytes); },
                     "is too full for the values written now (it would grow to "},
        // Over the limit, so only the part up to it is read, and the game's key does not fit
        // beside that part.
        OversizeCase{"overTheLimit",
                     +[] {
                       return RegistryOf(kRegistryMaxFileBytes) +
                              "[HKEY_LOCAL_MACHINE\\Software\\More]\n\"more\"=dword:00000001\n\n";
                     },
                     "is larger than 1048576 bytes"},
        // Under the limit as it is, over it as soon as it is written again.
        OversizeCase{"manyEmptyKeys", +[] { return EmptyKeysOf(kRegistryMaxFileBytes - 64); },
                     "is too full for the values written now (it would grow to "},
        // The game's own key, crowded with values the game never wrote.
        OversizeCase{"crowdedGameKey",
                     +[] {
                       std::string text = "REGEDIT4\n\n" + kGameKey;
                       for (int i = 0;; ++i) {
                         const std::string line = "\"x" + std::to_string(i) + "\"=dword:00000001\n";
                         if (text.size() + line.size() > kRegistryMaxFileBytes - 8) return text;
                         text += line;
                       }
                     },
                     "is too full for the values written now (it would grow to "}),
    [](const auto& info) { return std::string(info.param.label); });

// What the game writes itself is all it can lose: were a write that would make the file larger
// than the limit done, the next read would find it too large and set it aside again at every
// write, piling up copies. It is refused, and nothing on disk changes.
TEST_F(RegistryFileTest, AWriteOfItsOwnBeyondTheSizeLimitIsRefusedAndNothingIsSetAside) {
  const std::string original = "REGEDIT4\n\n" + kGameKey + "\"ikHS\"=dword:00000001\n\n";
  WriteText(RegistryFile(), original);
  const std::vector<BYTE> large(kRegistryMaxValueBytes, 0x5A);
  for (int round = 0; round < 2; ++round) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const char16_t* name : {u"first", u"second"})
      EXPECT_EQ(
          RegSetValueExW(key, name, 0, REG_BINARY, large.data(), static_cast<DWORD>(large.size())),
          ERROR_SUCCESS);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RegCloseKey(key), ERROR_CANTWRITE) << round;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << round;
    const std::string failure = RegistryFailureText();
    EXPECT_THAT(failure, StartsWith(RegistryFile().string() + ": it would grow to ")) << round;
    EXPECT_THAT(failure, EndsWith(" bytes, more than the " + std::to_string(kRegistryMaxFileBytes) +
                                  " a registry file may have"))
        << round;
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
  EXPECT_TRUE(ReadText(RegistryFile()) == original);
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
