#pragma once
// The graphics kit: display, surfaces, input and frame timer of a 240x320 16-bit handheld.
// Surfaces are software RGB565 pixel arrays; the display hands its frames to the window's
// FrameSink. Statuses are negative on failure, as everywhere in the game.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/types.h"
#include "platform/os/window/display_size.h"

// Statuses.
constexpr HRESULT GD_OK = 0;
constexpr HRESULT GDERR_BACKBUFFERLOST = static_cast<HRESULT>(0xC86600F0u);       // fetch it again
constexpr HRESULT GDERR_INCOMPATIBLEPRIMARY = static_cast<HRESULT>(0xC8660120u);  // not 16-bit
constexpr HRESULT GDERR_NOGXDLL = static_cast<HRESULT>(0xC8660130u);  // display library missing
constexpr HRESULT GDERR_INVALIDPARAMS = static_cast<HRESULT>(0xC8660010u);
constexpr HRESULT GDERR_NOTOPEN = static_cast<HRESULT>(0xC8660020u);
constexpr HRESULT GDERR_BITMAPNOTFOUND = static_cast<HRESULT>(0xC8660030u);   // no such resource
constexpr HRESULT GDERR_BITMAPREADERROR = static_cast<HRESULT>(0xC8660040u);  // not a usable PNG
constexpr HRESULT GDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0xC8660050u);
constexpr HRESULT GDERR_NOFRAMESINK = static_cast<HRESULT>(0xC8660060u);  // window shows nothing
constexpr HRESULT GDWARN_FRAMELATE = static_cast<HRESULT>(0x48660100u);   // success, but late

// CreateSurface flags.
constexpr DWORD GDSURFACE_SYSTEMMEMORY = 1;

// BltFast / Blt flags.
constexpr DWORD GDBLTFAST_KEYSRC = 1;
constexpr DWORD GDBLTFAST_OPACITY = 4;  // blend with opacity dwOpacity/255
constexpr DWORD GDBLT_KEYSRC = 1;

struct GDBLTFASTFX {
  DWORD dwReserved;
  DWORD dwOpacity;  // 0..255
};

struct GDBLTFX {
  DWORD dwReserved;
  DWORD dwOpacity;
};

struct GDFILLRECTFX {
  DWORD dwReserved;
  DWORD dwOpacity;
};

// DrawTextW flags.
constexpr DWORD GDDRAWTEXT_CALCWIDTH = 0x10;  // measure only: write the width, draw nothing
constexpr DWORD GDDRAWTEXT_LEFT = 0x100;      // draw, left-aligned at x

struct GDDRAWTEXTFX {
  DWORD dwReserved;
};

// The eight hardware key codes, in this order.
struct GDKEYLIST {
  DWORD vkUp;
  DWORD vkDown;
  DWORD vkLeft;
  DWORD vkRight;
  DWORD vkA;
  DWORD vkB;  // the menu key
  DWORD vkC;
  DWORD vkStart;
};

class CGapiSurface {
 public:
  CGapiSurface();
  ~CGapiSurface();
  CGapiSurface(const CGapiSurface&) = delete;
  CGapiSurface& operator=(const CGapiSurface&) = delete;

  // A blank (black) surface of the given size.
  HRESULT CreateSurface(DWORD flags, DWORD width, DWORD height);
  // A surface decoded from a PNG resource; a missing or broken one leaves an empty surface that
  // draws nothing (and the failure is returned).
  HRESULT CreateSurface(HINSTANCE instance, DWORD id, const char16_t* type);

  HRESULT SetColorKey(COLORREF key);

  HRESULT BltFast(LONG x, LONG y, CGapiSurface* source, const RECT* sourceRect, DWORD flags,
                  const GDBLTFASTFX* fx);
  HRESULT Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect, DWORD flags,
              const GDBLTFX* fx);
  HRESULT FillRect(const RECT* rect, COLORREF colour, DWORD flags, const GDFILLRECTFX* fx);
  HRESULT DrawTextW(LONG x, LONG y, const char16_t* text, COLORREF colour, DWORD flags,
                    const GDDRAWTEXTFX* fx, DWORD* width);

  DWORD GetWidth() const;
  DWORD GetHeight() const;

  // Desktop additions: direct pixel access (RGB565, pitch in pixels), for the display and
  // screenshots.
  std::uint16_t* Pixels();
  const std::uint16_t* Pixels() const;
  int Pitch() const;

 private:
  // How the kit itself points a surface at pixel memory (the back buffer, a decoded picture).
  friend struct SurfacePixels;

  // Shared so that a surface bound to the back buffer stays valid after the display closes.
  std::shared_ptr<std::uint16_t[]> pixels_;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  bool keyed_ = false;
  std::uint16_t key_ = 0;
};

class CGapiDisplay {
 public:
  CGapiDisplay();
  ~CGapiDisplay();
  CGapiDisplay(const CGapiDisplay&) = delete;
  CGapiDisplay& operator=(const CGapiDisplay&) = delete;

  HRESULT SetDisplayMode(DWORD mode);
  HRESULT OpenDisplay(HWND window, DWORD flags);
  HRESULT GetBackBuffer(CGapiSurface* surface);
  HRESULT Flip();
  HRESULT SuspendDisplay();
  HRESULT ResumeDisplay();
  HRESULT CloseDisplay();
  HRESULT DeviceToLogical(POINT* point);

 private:
  HWND window_ = nullptr;
  std::shared_ptr<std::uint16_t[]> backBuffer_;
  // Written by the window's thread while the frame thread flips.
  std::atomic<bool> suspended_{false};
  std::atomic<bool> backBufferLost_{false};
};

class CGapiInput {
 public:
  HRESULT OpenInput();
  HRESULT CloseInput();
  HRESULT GetKeyList(GDKEYLIST* list);
};

class CGapiTimer {
 public:
  HRESULT StartTimer(DWORD framesPerSecond);
  HRESULT WaitForNextFrame();

 private:
  DWORD framesPerSecond_ = 0;
  DWORD startTick_ = 0;
  std::uint64_t framesSinceStart_ = 0;
};
