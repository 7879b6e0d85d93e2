#include "platform/os/web/page_storage.h"

#include <emscripten.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/os/files/persist.h"

namespace {

// IndexedDB answers in milliseconds; a browser that keeps it waiting longer has no storage.
constexpr auto kOpenTimeout = std::chrono::seconds(10);

}  // namespace

bool OpenPageStorage(const std::string& folder, std::string& problem) {
  MAIN_THREAD_EM_ASM({ Module.vornikStorage.open(UTF8ToString($0)); }, folder.c_str());
  const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
  for (;;) {
    const int state = MAIN_THREAD_EM_ASM_INT({ return Module.vornikStorage.state; });
    if (state == 1) return true;
    if (state == 2 || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int size =
      MAIN_THREAD_EM_ASM_INT({ return lengthBytesUTF8(Module.vornikStorage.giveUp()) + 1; });
  std::string said(static_cast<std::size_t>(size), '\0');
  MAIN_THREAD_EM_ASM({ stringToUTF8(Module.vornikStorage.problem, $0, $1); }, said.data(), size);
  said.resize(std::strlen(said.c_str()));
  problem = said;
  return false;
}

// The page's storage keeps only what is written out to it: every write-through is.
void PersistDeviceFolderChange() {
  MAIN_THREAD_ASYNC_EM_ASM({ Module.vornikStorage.persist(); });
}
