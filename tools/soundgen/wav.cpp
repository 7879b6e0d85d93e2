/*
 * Builds a complete WAVE file in memory, a 44-byte header followed by one byte per sample, and
 * writes byte buffers to disk. The encoder appends the header fields strictly in file order
 * through the little helpers, so their sequence is the format. Both public functions report
 * failure by throwing.
 */
#include "wav.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

// Lowest byte first, whatever the machine's own order: 0x11025 becomes 25 10 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav8(const std::vector<double>& samples, int rate) {
  const auto data_size = static_cast<std::uint32_t>(samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() + 1);
  PutTag(out, "RIFF");
  // Counts what follows these first eight bytes, padding included: 3 samples give 36 + 3 + 1 = 40
  // in a file of 48 bytes.
  Put32(out, 36 + data_size + (data_size & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate));  // bytes per second
  Put16(out, 1);                                 // bytes per frame
  Put16(out, 8);                                 // bits per sample
  PutTag(out, "data");
  // The padding byte is left out of this size.
  Put32(out, data_size);
  for (double s : samples) {
    // Negated so that a NaN, which fails both comparisons, throws too.
    if (!(s >= -1.0 && s <= 1.0)) throw std::range_error("sample out of range: would clip");
    // -1 becomes 1, 0 becomes 128 and 1 becomes 255.
    out.push_back(static_cast<std::uint8_t>(128 + std::lround(s * 127)));
  }
  if (data_size & 1) out.push_back(128);  // chunks are padded to an even size
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, so this one check covers those and the flush.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
