#pragma once
// What a play call names, as bytes: the desktop's sound output and the page's share it.

#include <cstdint>
#include <span>

#include "platform/os/sound/sound.h"

// SND_RESOURCE without the SND_MEMORY bit it includes.
inline constexpr DWORD kSoundResourceBit = SND_RESOURCE & ~SND_MEMORY;

// The bytes `sound` names under `flags`; empty when there are none (names and files: the game
// plays only its own resources).
std::span<const std::uint8_t> SoundBytes(const char16_t* sound, HINSTANCE module, DWORD flags);
