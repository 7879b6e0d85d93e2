/*
 * Creates each surface and sets its colour key whatever the outcome, then hands back the status of
 * the creation, not the keying.
 */
#include "screens/keyed_surface.h"

HRESULT LoadKeyedImage(CGapiSurface& surface, HINSTANCE instance, DWORD id, const char16_t* type) {
  HRESULT status = surface.CreateSurface(instance, id, type);
  surface.SetColorKey(kMagentaKey);
  return status;
}

HRESULT MakeKeyedBlank(CGapiSurface& surface, DWORD width, DWORD height) {
  HRESULT status = surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, width, height);
  surface.SetColorKey(kMagentaKey);
  return status;
}
