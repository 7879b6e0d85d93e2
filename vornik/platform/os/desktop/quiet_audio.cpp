#include "platform/os/desktop/quiet_audio.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// ALSA's handler type, declared here so the game needs neither ALSA's headers nor a link
// against it: SDL itself loads the library only when it tries the ALSA driver.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  // Loaded for good: the handler must stay set while SDL holds the same library open.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaError);
}

}  // namespace

void QuietenAudioLibraryErrors() {
  static std::once_flag once;
  std::call_once(once, SilenceAlsa);
}
