/*
 * Plays one sound at a time through a queue-driven SDL audio device. PlaySoundW parses the wave,
 * opens the device if needed, converts the samples to the device's format and puts them in place
 * of whatever was queued; without SND_ASYNC it then waits for the queue to drain. The functions
 * share a single Output and take its lock before touching it, but the waiting is done with the
 * lock released.
 */
#include <SDL.h>

#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/os/desktop/quiet_audio.h"
#include "platform/os/files/resources.h"
#include "platform/os/sound/sound.h"
#include "platform/os/sound/sound_bytes.h"
#include "platform/os/sound/wav.h"

namespace {

// Added to a sound's computed length before a synchronous play gives up. The limit matters when
// the queue does not drain, as while HoldSoundOutput keeps the device paused.
constexpr auto kSyncGrace = std::chrono::milliseconds(500);

// The one audio output of the process, opened on first use. Never destroyed: a sound may still
// be asked for while static objects go away.
struct Output {
  // Guards the fields below and also the conversion of samples.
  std::mutex lock;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceFormat{};
  bool unavailable = false;  // tried once and failed; not tried again
};

Output& TheOutput() {
  static Output* output = new Output;
  return *output;
}

// Called with the lock held.
bool EnsureOpen(Output& output) {
  // The device dies with SDL_Quit; then it is opened afresh.
  if (output.device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0 &&
      SDL_GetAudioDeviceStatus(output.device) != SDL_AUDIO_STOPPED) {
    return true;
  }
  // A device that stopped on its own (unplugged) is replaced.
  if (output.device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_CloseAudioDevice(output.device);
  // After SDL_Quit the old id is merely forgotten, not closed, since it no longer names a device.
  output.device = 0;
  if (output.unavailable) return false;
  QuietenAudioLibraryErrors();
  // Remembered so that a failed open shuts down the audio subsystem only if it was started here.
  bool initialisedHere = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  if (initialisedHere && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    output.unavailable = true;
    return false;
  }
  SDL_AudioSpec desired{};
  desired.freq = 44100;
  desired.format = AUDIO_S16SYS;
  desired.channels = 2;
  desired.samples = 1024;
  // The device may settle on another rate, format or channel count than desired; deviceFormat
  // receives what it really uses, and Convert works towards that. No callback is set in `desired`,
  // which is what lets SDL_QueueAudio feed the device.
  output.device =
      SDL_OpenAudioDevice(nullptr, 0, &desired, &output.deviceFormat, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (output.device == 0) {
    if (initialisedHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.unavailable = true;
    return false;
  }
  // SDL opens a device paused, so it must be started once.
  SDL_PauseAudioDevice(output.device, 0);
  return true;
}

// The samples of `wave` in the output's format; nullopt when SDL cannot convert them.
std::optional<std::vector<Uint8>> Convert(const WaveSound& wave,
                                          const SDL_AudioSpec& deviceFormat) {
  if (wave.samples.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  SDL_AudioFormat from = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(from, static_cast<Uint8>(wave.channels), wave.sampleRate,
                         deviceFormat.format, deviceFormat.channels, deviceFormat.freq);
  if (stream == nullptr) return std::nullopt;
  std::optional<std::vector<Uint8>> converted;
  // The flush makes the converter hand over the tail it holds back while expecting more input;
  // without it the end of the sound could be missing.
  if (SDL_AudioStreamPut(stream, wave.samples.data(), static_cast<int>(wave.samples.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    std::vector<Uint8> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      converted = std::move(out);
    }
  }
  SDL_FreeAudioStream(stream);
  return converted;
}

// Succeeds even when no device is open, and does not open one just to silence it.
BOOL Stop() {
  Output& output = TheOutput();
  std::lock_guard guard(output.lock);
  if (output.device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_ClearQueuedAudio(output.device);
  return TRUE;
}

// The deadline comes from the byte count: at 44100 Hz, 2 channels and 16 bits a second takes
// 176400 bytes, so 88200 bytes last 500 ms and the wait ends after 1000 ms at the latest. Since
// the lock is free, another thread can clear the queue and so end the wait early.
void WaitUntilPlayed(SDL_AudioDeviceID device, const std::vector<Uint8>& queued,
                     const SDL_AudioSpec& deviceFormat) {
  std::size_t bytesPerSecond = static_cast<std::size_t>(deviceFormat.freq) * deviceFormat.channels *
                               SDL_AUDIO_BITSIZE(deviceFormat.format) / 8;
  auto length =
      std::chrono::milliseconds(queued.size() * 1000 / std::max<std::size_t>(1, bytesPerSecond));
  auto deadline = std::chrono::steady_clock::now() + length + kSyncGrace;
  while (SDL_GetQueuedAudioSize(device) > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

bool PrepareSoundOutput() {
  Output& output = TheOutput();
  std::lock_guard guard(output.lock);
  return EnsureOpen(output);
}

BOOL PlaySoundW(const char16_t* sound, HINSTANCE module, DWORD flags) {
  if (sound == nullptr || (flags & SND_PURGE) != 0) return Stop();
  if ((flags & (SND_ALIAS | SND_FILENAME)) != 0 && (flags & kSoundResourceBit) == 0) return FALSE;

  // Parsed before the lock is taken; bytes that are no usable wave leave the current sound
  // playing.
  auto wave = ParseWave(SoundBytes(sound, module, flags));
  if (!wave) return FALSE;

  Output& output = TheOutput();
  SDL_AudioDeviceID device;
  SDL_AudioSpec deviceFormat;
  std::vector<Uint8> samples;
  {
    // SDL's converters are chosen lazily and without a lock of their own, so conversion is
    // serialised too.
    std::lock_guard guard(output.lock);
    if (!EnsureOpen(output)) return FALSE;
    device = output.device;
    deviceFormat = output.deviceFormat;
    // With SND_NOSTOP the new sound gives way as long as anything is still queued.
    if ((flags & SND_NOSTOP) != 0 && SDL_GetQueuedAudioSize(device) > 0) return FALSE;
    auto converted = Convert(*wave, deviceFormat);
    if (!converted) return FALSE;
    samples = std::move(*converted);
    // The old sound is dropped only after the conversion succeeded, so a failure there does not
    // cut it off.
    SDL_ClearQueuedAudio(device);
    if (SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size())) != 0) {
      return FALSE;
    }
  }
  if ((flags & SND_ASYNC) == 0) WaitUntilPlayed(device, samples, deviceFormat);
  return TRUE;
}

unsigned QueuedSoundBytes() {
  Output& output = TheOutput();
  std::lock_guard guard(output.lock);
  if (output.device == 0 || SDL_WasInit(SDL_INIT_AUDIO) == 0) return 0;
  return SDL_GetQueuedAudioSize(output.device);
}

// Pausing keeps the queued bytes, so a held sound goes on from where it stopped.
void HoldSoundOutput(bool hold) {
  Output& output = TheOutput();
  std::lock_guard guard(output.lock);
  if (output.device == 0 || SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  SDL_PauseAudioDevice(output.device, hold ? 1 : 0);
}
