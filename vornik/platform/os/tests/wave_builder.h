/*
 * Appends the chunks in file order to one byte vector, little-endian whatever the host, and fills
 * in the RIFF size once the length is known. Sizes follow from the content, so the defaults give a
 * well-formed image.
 */
#pragma once
// Builds small RIFF WAVE images for tests, with every field open to damage.

#include <cstdint>
#include <string>
#include <vector>

struct WaveBuilder {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 11025;
  std::uint16_t bitsPerSample = 8;
  std::uint16_t blockAlign = 0;  // 0: computed
  std::vector<std::uint8_t> samples = std::vector<std::uint8_t>(441, 0x80);
  // Must bring its own chunk header and pad byte; its length is counted in the RIFF size.
  std::vector<std::uint8_t> extraChunkBeforeFormat;  // raw bytes, inserted as given

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> out;
    Tag(out, "RIFF");
    Put32(out, 0);  // patched below
    Tag(out, "WAVE");
    out.insert(out.end(), extraChunkBeforeFormat.begin(), extraChunkBeforeFormat.end());
    Tag(out, "fmt ");
    Put32(out, 16);
    Put16(out, formatTag);
    Put16(out, channels);
    Put32(out, sampleRate);
    // 2 channels of 16 bits give 4. An override also goes into the byte rate on the next line.
    std::uint16_t align = blockAlign != 0 ? blockAlign : channels * bitsPerSample / 8;
    Put32(out, sampleRate * align);
    Put16(out, align);
    Put16(out, bitsPerSample);
    Tag(out, "data");
    Put32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    // Chunks start at even offsets. The pad byte counts in the RIFF size but not in the data size:
    // 441 samples are declared as 441 and take 442 bytes.
    if (samples.size() % 2 != 0) out.push_back(0);
    Patch32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
  }

  static void Tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
  }
  static void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
  }
  // Overwrites four bytes in place, so all of them must already exist.
  static void Patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};
