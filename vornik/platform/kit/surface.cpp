/*
 * Gives a surface its blank pixels, its colour key and its size. CreateSurface checks its
 * arguments before touching anything, then hands fresh memory to SurfacePixels::Attach, which sets
 * pointer, width, height and pitch together. The accessors only read those fields back.
 */
#include "platform/kit/gapidraw.h"
#include "platform/kit/pixel_format.h"
#include "platform/kit/surface_pixels.h"

namespace {
// Far beyond any picture of the game; keeps a wrong size from asking for gigabytes.
constexpr DWORD kMaxSurfaceSide = 8192;
}  // namespace

CGapiSurface::CGapiSurface() = default;
CGapiSurface::~CGapiSurface() = default;

HRESULT CGapiSurface::CreateSurface(DWORD flags, DWORD width, DWORD height) {
  if ((flags & ~GDSURFACE_SYSTEMMEMORY) != 0 || width == 0 || height == 0 ||
      width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    return GDERR_INVALIDPARAMS;
  }
  // Reached only with good arguments, so a refused call keeps the old pixels and key.
  keyed_ = false;
  // Value-initialised: a new surface is black.
  SurfacePixels::Attach(*this,
                        std::shared_ptr<std::uint16_t[]>(
                            new std::uint16_t[static_cast<std::size_t>(width) * height]()),
                        static_cast<int>(width), static_cast<int>(height), static_cast<int>(width));
  return GD_OK;
}

HRESULT CGapiSurface::SetColorKey(COLORREF key) {
  keyed_ = true;
  // Reduced to 16 bits so that it compares directly with stored pixels: 0xFF00FF and 0xFE01FE both
  // give 0xF81F.
  key_ = ColourToRgb565(key);
  return GD_OK;
}

DWORD CGapiSurface::GetWidth() const {
  return static_cast<DWORD>(width_);
}
DWORD CGapiSurface::GetHeight() const {
  return static_cast<DWORD>(height_);
}
std::uint16_t* CGapiSurface::Pixels() {
  return pixels_.get();
}
const std::uint16_t* CGapiSurface::Pixels() const {
  return pixels_.get();
}
int CGapiSurface::Pitch() const {
  return pitch_;
}
