#pragma once
// Inside the kit: pointing a surface at pixel memory.

#include <cstdint>
#include <memory>

#include "platform/kit/gapidraw.h"

struct SurfacePixels {
  // Makes `surface` draw into `pixels` (rows `pitch` pixels apart; `pixels` may alias into a
  // larger block it keeps alive). Null leaves the surface empty, 0x0.
  static void Attach(CGapiSurface& surface, std::shared_ptr<std::uint16_t[]> pixels, int width,
                     int height, int pitch) {
    surface.pixels_ = std::move(pixels);
    bool any = surface.pixels_ != nullptr;
    surface.width_ = any ? width : 0;
    surface.height_ = any ? height : 0;
    surface.pitch_ = any ? pitch : 0;
  }

  static void Detach(CGapiSurface& surface) { Attach(surface, nullptr, 0, 0, 0); }
};
