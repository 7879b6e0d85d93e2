/*
 * Decodes each PNG of the built-in icon set and hands them all to the X11 window as one property.
 * Under another window system, or in a build without X11, it does nothing.
 */
#include "platform/os/desktop/icon_set.h"

#include <SDL_syswm.h>

#include <vector>

#include "platform/os/files/png_image.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

void ShowIconSet([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling `info`, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // _NET_WM_ICON: for each size its width, height and ARGB pixels, one CARDINAL each; Xlib
  // passes 32-bit properties as longs.
  std::vector<unsigned long> property;
  for (const DesktopIcon& icon : DesktopIconSet()) {
    RgbaImage image;
    // A picture that fails to decode is left out; the others still count.
    if (!DecodePng(icon.png, image)) continue;
    property.push_back(static_cast<unsigned long>(image.width));
    property.push_back(static_cast<unsigned long>(image.height));
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
      const std::uint8_t* p = &image.rgba[i];
      // Reorders RGBA bytes into one ARGB number: 11 22 33 FF becomes 0xFF112233.
      property.push_back(static_cast<unsigned long>(p[3]) << 24 |
                         static_cast<unsigned long>(p[0]) << 16 |
                         static_cast<unsigned long>(p[1]) << 8 | p[2]);
    }
  }
  if (property.empty()) return;
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(property.data()),
                  static_cast<int>(property.size()));
  XFlush(display);
#endif
}
