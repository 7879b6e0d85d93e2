#pragma once
// The inner loops of every blit: one row of source pixels put onto one row of the destination.

#include <cstdint>

enum class CompositeMode { kOpaque, kKeyed, kBlend, kKeyedBlend };

struct CompositeParams {
  CompositeMode mode = CompositeMode::kOpaque;
  std::uint16_t key = 0;   // used by the keyed modes
  unsigned opacity = 255;  // 0..255, used by the blend modes
};

// `destination` and `source` must not overlap.
void CompositeRow(std::uint16_t* destination, const std::uint16_t* source, int count,
                  const CompositeParams& params);
