#include "platform/os/sound/sound_bytes.h"

#include <cstdint>

#include "platform/os/files/resources.h"
#include "platform/os/sound/wav.h"

std::span<const std::uint8_t> SoundBytes(const char16_t* sound, HINSTANCE module, DWORD flags) {
  if ((flags & kSoundResourceBit) != 0) {
    if (!IS_INTRESOURCE(sound)) return {};
    auto id = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(sound));
    return FindResourceBytes(module, id, u"WAVE");
  }
  if ((flags & SND_MEMORY) != 0) {
    // As on the handheld the caller vouches for the memory; its RIFF header gives the length.
    auto* start = reinterpret_cast<const std::uint8_t*>(sound);
    std::size_t size = DeclaredRiffSize(std::span<const std::uint8_t, 8>(start, 8));
    return {start, size};
  }
  return {};
}
