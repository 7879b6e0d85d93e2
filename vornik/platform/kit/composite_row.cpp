#include "platform/kit/composite_row.h"

#include <cstring>

namespace {

// Where the processor can, the loops run in the wider vectors of AVX2, chosen once at load time.
// Not under ThreadSanitizer: its instrumented choosers run before it is set up, and crash.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define VORNIK_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VORNIK_WIDE_VECTORS
#endif

// A blend weighs source and destination by weight/256 and (256 - weight)/256, where weight is
// the opacity rescaled so that 0 and 255 give exactly the destination and the source. Every step
// stays within 16 unsigned bits (two channels times their weights add up to at most 63 * 256),
// and the casts say so, so the compiler blends eight pixels per vector instruction.
using Lane = std::uint16_t;

inline Lane BlendChannel(Lane source, Lane destination, Lane weight, Lane inverse) {
  Lane sum = static_cast<Lane>(static_cast<Lane>(source * weight) +
                               static_cast<Lane>(destination * inverse) + 128);
  return static_cast<Lane>(sum >> 8);
}

inline std::uint16_t BlendPixel(Lane source, Lane destination, Lane weight, Lane inverse) {
  Lane r = BlendChannel(static_cast<Lane>(source >> 11), static_cast<Lane>(destination >> 11),
                        weight, inverse);
  Lane g = BlendChannel(static_cast<Lane>((source >> 5) & 0x3F),
                        static_cast<Lane>((destination >> 5) & 0x3F), weight, inverse);
  Lane b = BlendChannel(static_cast<Lane>(source & 0x1F), static_cast<Lane>(destination & 0x1F),
                        weight, inverse);
  return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Written without branches in the loop body so that the compiler can vectorise them.
VORNIK_WIDE_VECTORS void KeyedRow(std::uint16_t* destination, const std::uint16_t* source,
                                  int count, std::uint16_t key) {
  for (int i = 0; i < count; ++i) {
    std::uint16_t s = source[i];
    destination[i] = s == key ? destination[i] : s;
  }
}

VORNIK_WIDE_VECTORS void BlendRow(std::uint16_t* destination, const std::uint16_t* source,
                                  int count, Lane weight) {
  const auto inverse = static_cast<Lane>(256 - weight);
  for (int i = 0; i < count; ++i) {
    destination[i] = BlendPixel(source[i], destination[i], weight, inverse);
  }
}

VORNIK_WIDE_VECTORS void KeyedBlendRow(std::uint16_t* destination, const std::uint16_t* source,
                                       int count, std::uint16_t key, Lane weight) {
  const auto inverse = static_cast<Lane>(256 - weight);
  for (int i = 0; i < count; ++i) {
    std::uint16_t s = source[i];
    std::uint16_t d = destination[i];
    std::uint16_t blended = BlendPixel(s, d, weight, inverse);
    destination[i] = s == key ? d : blended;
  }
}

}  // namespace

void CompositeRow(std::uint16_t* destination, const std::uint16_t* source, int count,
                  const CompositeParams& params) {
  if (count <= 0) return;
  const auto weight = static_cast<Lane>((params.opacity * 256 + 127) / 255);
  switch (params.mode) {
    case CompositeMode::kOpaque:
      std::memcpy(destination, source, static_cast<std::size_t>(count) * sizeof(*source));
      break;
    case CompositeMode::kKeyed:
      KeyedRow(destination, source, count, params.key);
      break;
    case CompositeMode::kBlend:
      BlendRow(destination, source, count, weight);
      break;
    case CompositeMode::kKeyedBlend:
      KeyedBlendRow(destination, source, count, params.key, weight);
      break;
  }
}
