#include "platform/kit/composite_row.h"

#include <cstring>

namespace {

// (value + 127) / 255 without a division, exact for every value up to 255 * 255.
inline unsigned DivideBy255(unsigned value) {
  value += 128;
  return (value + (value >> 8)) >> 8;
}

inline std::uint16_t BlendPixel(std::uint16_t source, std::uint16_t destination, unsigned alpha) {
  unsigned inverse = 255 - alpha;
  unsigned r = DivideBy255((source >> 11) * alpha + (destination >> 11) * inverse);
  unsigned g = DivideBy255(((source >> 5) & 0x3F) * alpha + ((destination >> 5) & 0x3F) * inverse);
  unsigned b = DivideBy255((source & 0x1F) * alpha + (destination & 0x1F) * inverse);
  return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Written without branches in the loop body so that the compiler can vectorise them.
void KeyedRow(std::uint16_t* destination, const std::uint16_t* source, int count,
              std::uint16_t key) {
  for (int i = 0; i < count; ++i) {
    std::uint16_t s = source[i];
    destination[i] = s == key ? destination[i] : s;
  }
}

void BlendRow(std::uint16_t* destination, const std::uint16_t* source, int count,
              unsigned alpha) {
  for (int i = 0; i < count; ++i) destination[i] = BlendPixel(source[i], destination[i], alpha);
}

void KeyedBlendRow(std::uint16_t* destination, const std::uint16_t* source, int count,
                   std::uint16_t key, unsigned alpha) {
  for (int i = 0; i < count; ++i) {
    std::uint16_t s = source[i];
    std::uint16_t d = destination[i];
    std::uint16_t blended = BlendPixel(s, d, alpha);
    destination[i] = s == key ? d : blended;
  }
}

}  // namespace

void CompositeRow(std::uint16_t* destination, const std::uint16_t* source, int count,
                  const CompositeParams& params) {
  if (count <= 0) return;
  switch (params.mode) {
    case CompositeMode::kOpaque:
      std::memcpy(destination, source, static_cast<std::size_t>(count) * sizeof(*source));
      break;
    case CompositeMode::kKeyed:
      KeyedRow(destination, source, count, params.key);
      break;
    case CompositeMode::kBlend:
      BlendRow(destination, source, count, params.opacity);
      break;
    case CompositeMode::kKeyedBlend:
      KeyedBlendRow(destination, source, count, params.key, params.opacity);
      break;
  }
}
