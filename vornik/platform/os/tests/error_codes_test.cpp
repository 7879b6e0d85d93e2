// The threads and the registry report a bad handle with the one and the same code.

#include <gtest/gtest.h>

#include "platform/os/registry/registry.h"
#include "platform/os/threads/sync.h"

namespace {

TEST(ErrorCodes, ABadHandleReadsTheSameFromThreadsAndRegistry) {
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x10)), ERROR_INVALID_HANDLE);
}

}  // namespace
