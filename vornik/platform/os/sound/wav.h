#pragma once
// RIFF WAVE files as the handheld plays them: uncompressed PCM, 8 or 16 bits, mono or stereo.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct WaveSound {
  int channels = 0;                       // 1 or 2
  int sampleRate = 0;                     // frames a second
  int bitsPerSample = 0;                  // 8 (unsigned) or 16 (signed, little-endian)
  std::span<const std::uint8_t> samples;  // whole frames only, inside the parsed bytes
};

// Nullopt for anything else or anything damaged: a size that runs past the bytes, a missing or
// misplaced chunk, a format the handheld does not play.
std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes);

// The size a RIFF file starting at `header` (at least 8 bytes) declares for itself, header
// included; 0 when it is not RIFF.
std::size_t DeclaredRiffSize(std::span<const std::uint8_t, 8> header);
