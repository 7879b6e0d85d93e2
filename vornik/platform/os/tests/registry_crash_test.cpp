// A process killed at any moment while it saves its settings leaves registry.reg as the old or
// the new complete file, never a mixture or a part.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/os/registry/registry.h"
#include "platform/os/tests/device_dir_fixture.h"

namespace {

constexpr const char16_t* kKey = u"Software\\Orvelle Installer\\Vornik";

// One save of the settings of `round`: every round's file differs from the last one's, and is
// large enough that writing it takes a moment.
void Save(unsigned round) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  BYTE parity = static_cast<BYTE>(round % 2);
  BYTE score[4] = {parity, 0, 0, 0};
  RegSetValueExW(key, u"ikHS", 0, REG_DWORD, score, sizeof score);
  std::vector<BYTE> saved(24 * 1024, static_cast<BYTE>(0xA0 + parity));
  RegSetValueExW(key, u"saved", 0, REG_BINARY, saved.data(), static_cast<DWORD>(saved.size()));
  RegCloseKey(key);
}

using RegistryCrash = DeviceDirTest;

TEST_F(RegistryCrash, KilledWhileSavingLeavesTheOldOrTheNewFile) {
  Save(1);
  const std::string odd = ReadText(RegistryFile());
  Save(0);
  const std::string even = ReadText(RegistryFile());
  ASSERT_NE(odd, even);

  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      for (unsigned round = 1;; ++round) Save(round);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    ASSERT_EQ(::kill(saver, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string text = ReadText(RegistryFile());
    ASSERT_TRUE(text == odd || text == even)
        << "after kill " << kill << ", " << text.size() << " bytes of " << even.size();
  }
}

}  // namespace
