// Sound in a web page: the WAV resources played through the page's WebAudio (web/page.js), one
// sound at a time as on the handheld. Browsers start audio only after the player's first
// gesture; a sound asked for before that is not played.

#include <emscripten.h>

#include <chrono>
#include <thread>

#include "platform/os/files/resources.h"
#include "platform/os/sound/sound.h"
#include "platform/os/sound/sound_bytes.h"
#include "platform/os/sound/wav.h"

namespace {

constexpr auto kSyncGrace = std::chrono::milliseconds(500);

// Milliseconds of sound still to play, 0 when none (or no output).
double PlayingMs() {
  return MAIN_THREAD_EM_ASM_DOUBLE({ return Module.vornikSound.playingMs(); });
}

}  // namespace

bool PrepareSoundOutput() {
  return MAIN_THREAD_EM_ASM_INT({ return Module.vornikSound.open() ? 1 : 0; }) != 0;
}

BOOL PlaySoundW(const char16_t* sound, HINSTANCE module, DWORD flags) {
  if (sound == nullptr || (flags & SND_PURGE) != 0) {
    MAIN_THREAD_EM_ASM({ Module.vornikSound.stop(); });
    return TRUE;
  }
  if ((flags & (SND_ALIAS | SND_FILENAME)) != 0 && (flags & kSoundResourceBit) == 0) return FALSE;
  auto wave = ParseWave(SoundBytes(sound, module, flags));
  if (!wave) return FALSE;
  if ((flags & SND_NOSTOP) != 0 && PlayingMs() > 0) return FALSE;
  const int played = MAIN_THREAD_EM_ASM_INT(
      { return Module.vornikSound.play($0, $1, $2, $3, $4) ? 1 : 0; }, wave->samples.data(),
      wave->samples.size(), wave->channels, wave->sampleRate, wave->bitsPerSample);
  if (!played) return FALSE;
  if ((flags & SND_ASYNC) == 0) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(PlayingMs())) + kSyncGrace;
    while (PlayingMs() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return TRUE;
}

unsigned QueuedSoundBytes() {
  return static_cast<unsigned>(
      MAIN_THREAD_EM_ASM_DOUBLE({ return Module.vornikSound.queuedBytes(); }));
}

void HoldSoundOutput(bool hold) {
  MAIN_THREAD_EM_ASM({ Module.vornikSound.hold($0); }, hold);
}
