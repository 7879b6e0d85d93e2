/*
 * Checks a RIFF WAVE image and returns its format with a view of its samples, copying nothing.
 * ParseWave walks the chunks up to the declared end, needs "fmt " before "data" and stops at the
 * first "data". The read helpers check no bounds, so their callers test sizes first.
 */
#include "platform/os/sound/wav.h"

#include <string_view>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  // The top byte is widened first; shifted as an int, 0x80 or more would reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool IsTag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == tag;
}

bool ReadFormat(std::span<const std::uint8_t> chunk, WaveSound& sound) {
  if (chunk.size() < 16 || Read16(chunk, 0) != kFormatPcm) return false;
  sound.channels = Read16(chunk, 2);
  std::uint32_t rate = Read32(chunk, 4);
  std::uint16_t blockAlign = Read16(chunk, 12);
  sound.bitsPerSample = Read16(chunk, 14);
  if (sound.channels != 1 && sound.channels != 2) return false;
  if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) return false;
  if (rate == 0 || rate > kMaxSampleRate) return false;
  // Stereo at 16 bits must declare 2 * 16 / 8 = 4.
  if (blockAlign != sound.channels * sound.bitsPerSample / 8) return false;
  sound.sampleRate = static_cast<int>(rate);
  return true;
}

}  // namespace

std::size_t DeclaredRiffSize(std::span<const std::uint8_t, 8> header) {
  if (!IsTag(header, 0, "RIFF")) return 0;
  return std::size_t{8} + Read32(header, 4);
}

std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !IsTag(bytes, 8, "WAVE")) return std::nullopt;
  std::size_t end = DeclaredRiffSize(bytes.first<8>());
  // Bytes after the declared end are tolerated and ignored.
  if (end < 12 || end > bytes.size()) return std::nullopt;

  WaveSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= end) {
    std::size_t size = Read32(bytes, at + 4);
    // Subtracting avoids overflow, and the loop condition keeps the difference from going below
    // zero.
    if (size > end - at - 8) return std::nullopt;
    std::span<const std::uint8_t> chunk = bytes.subspan(at + 8, size);
    if (IsTag(bytes, at, "fmt ")) {
      if (haveFormat || !ReadFormat(chunk, sound)) return std::nullopt;
      haveFormat = true;
    } else if (IsTag(bytes, at, "data")) {
      if (!haveFormat) return std::nullopt;
      std::size_t frameBytes = static_cast<std::size_t>(sound.channels * sound.bitsPerSample / 8);
      // Drops a partial last frame: 10 bytes of 4-byte frames give 8.
      sound.samples = chunk.first(size - size % frameBytes);
      return sound;
    }
    at += 8 + size + (size & 1);  // chunks start on even offsets
  }
  return std::nullopt;
}
