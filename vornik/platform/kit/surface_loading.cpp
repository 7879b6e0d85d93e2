/*
 * Decodes a PNG, given as bytes or as a resource, into a surface's 16-bit pixels. CreateSurface
 * finds the resource and passes its bytes to LoadPngIntoSurface, which converts each RGBA pixel
 * and attaches the rows without gaps. Both detach the old pixels first, so a failure leaves the
 * surface 0x0.
 */
#include "platform/kit/surface_loading.h"

#include "platform/kit/pixel_format.h"
#include "platform/kit/surface_pixels.h"
#include "platform/os/files/png_image.h"
#include "platform/os/files/resources.h"

HRESULT LoadPngIntoSurface(CGapiSurface& surface, std::span<const std::uint8_t> png) {
  constexpr std::uint16_t kMagenta = ToRgb565(0xFF, 0x00, 0xFF);
  SurfacePixels::Detach(surface);
  RgbaImage image;
  if (!DecodePng(png, image)) return GDERR_BITMAPREADERROR;
  std::size_t count = image.rgba.size() / 4;
  // Left uninitialised: every pixel is written below.
  std::shared_ptr<std::uint16_t[]> pixels(new std::uint16_t[count]);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    // Alpha 127 becomes magenta, while 128 keeps its colour in full.
    pixels[i] = p[3] < 128 ? kMagenta : ToRgb565(p[0], p[1], p[2]);
  }
  SurfacePixels::Attach(surface, std::move(pixels), image.width, image.height, image.width);
  return GD_OK;
}

HRESULT CGapiSurface::CreateSurface(HINSTANCE instance, DWORD id, const char16_t* type) {
  SurfacePixels::Detach(*this);
  // LoadPngIntoSurface does not touch the key, so keyed blits need SetColorKey after loading.
  keyed_ = false;
  if (type == nullptr) return GDERR_INVALIDPARAMS;
  std::span<const std::uint8_t> bytes = FindResourceBytes(instance, id, type);
  if (bytes.empty()) return GDERR_BITMAPNOTFOUND;
  return LoadPngIntoSurface(*this, bytes);
}
