/*
 * Runs the display as one shared 16-bit pixel buffer that surfaces draw into and Flip hands to the
 * window's frame sink. OpenDisplay creates the buffer, and its presence marks the display as open
 * for the later calls. Suspending stops frames from being submitted; resuming makes a later Flip
 * report the buffer lost once, so the caller fetches it again.
 */
#include "platform/kit/gapidraw.h"
#include "platform/kit/kit_faults.h"
#include "platform/kit/surface_pixels.h"
#include "platform/os/window/present.h"

namespace {
// The display's only mode: 240x320 at 16 bits.
constexpr DWORD kPortraitMode = 1;
}  // namespace

CGapiDisplay::CGapiDisplay() = default;
CGapiDisplay::~CGapiDisplay() {
  CloseDisplay();
}

HRESULT CGapiDisplay::SetDisplayMode(DWORD mode) {
  if (auto failure = TakeKitFault(KitOperation::SetDisplayMode)) return *failure;
  return mode == kPortraitMode ? GD_OK : GDERR_UNSUPPORTEDMODE;
}

HRESULT CGapiDisplay::OpenDisplay(HWND window, DWORD /*flags*/) {
  if (auto failure = TakeKitFault(KitOperation::OpenDisplay)) return *failure;
  if (!UseWindowFrameSink(window)) return GDERR_NOFRAMESINK;
  window_ = window;
  // The trailing parentheses zero the pixels, so the first frame starts black. Opening again
  // replaces the buffer, while surfaces already attached keep the old one.
  backBuffer_ = std::shared_ptr<std::uint16_t[]>(
      new std::uint16_t[std::size_t{kDisplayWidth} * kDisplayHeight]());
  suspended_ = false;
  backBufferLost_ = false;
  return GD_OK;
}

HRESULT CGapiDisplay::GetBackBuffer(CGapiSurface* surface) {
  if (auto failure = TakeKitFault(KitOperation::GetBackBuffer)) return *failure;
  if (surface == nullptr) return GDERR_INVALIDPARAMS;
  if (!backBuffer_) return GDERR_NOTOPEN;
  SurfacePixels::Attach(*surface, backBuffer_, kDisplayWidth, kDisplayHeight, kDisplayWidth);
  return GD_OK;
}

HRESULT CGapiDisplay::Flip() {
  if (auto failure = TakeKitFault(KitOperation::Flip)) return *failure;
  if (!backBuffer_) return GDERR_NOTOPEN;
  // The exchange clears the flag as it reads it, so one resume costs one failed flip. It comes
  // before the suspended check, so a pending loss is reported even while suspended. An injected
  // fault returns earlier and leaves the loss pending.
  if (backBufferLost_.exchange(false)) return GDERR_BACKBUFFERLOST;
  if (suspended_) return GD_OK;
  // Looked up on every frame rather than kept: a window that has gone simply shows nothing.
  if (FrameSinkUse sink = UseWindowFrameSink(window_)) {
    sink->SubmitFrame(backBuffer_.get(), kDisplayWidth, kDisplayHeight, kDisplayWidth);
  }
  return GD_OK;
}

HRESULT CGapiDisplay::SuspendDisplay() {
  if (!backBuffer_) return GDERR_NOTOPEN;
  suspended_ = true;
  return GD_OK;
}

HRESULT CGapiDisplay::ResumeDisplay() {
  if (!backBuffer_) return GDERR_NOTOPEN;
  suspended_ = false;
  // The buffer itself is neither replaced nor cleared; only the next flip's status changes.
  backBufferLost_ = true;
  return GD_OK;
}

HRESULT CGapiDisplay::CloseDisplay() {
  // A second close, such as the destructor's after an explicit one, ends here without effect.
  if (!backBuffer_) return GDERR_NOTOPEN;
  // Surfaces bound to the back buffer keep their share of it and stay safe to draw into.
  backBuffer_.reset();
  window_ = nullptr;
  return GD_OK;
}

HRESULT CGapiDisplay::DeviceToLogical(POINT* point) {
  if (point == nullptr) return GDERR_INVALIDPARAMS;
  if (!backBuffer_) return GDERR_NOTOPEN;
  FrameSinkUse sink = UseWindowFrameSink(window_);
  if (!sink) return GDERR_NOFRAMESINK;
  // Converts the point in place; the failures above leave it unchanged.
  sink->WindowToDisplay(point->x, point->y);
  return GD_OK;
}
