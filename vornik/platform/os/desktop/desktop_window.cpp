#include "platform/os/desktop/desktop_window.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/desktop/desktop_input.h"
#include "platform/os/desktop/icon_set.h"
#include "platform/os/desktop/window_placement.h"
#include "platform/os/files/png_image.h"
#include "platform/os/window/display_size.h"
#include "platform/os/window/frame_scaler.h"

namespace {

Uint32 wakeEventType = 0;
std::atomic<bool> wakePending{false};
std::atomic<bool> headless{false};
std::mutex failureLock;
std::string lastFailure;

void RecordFailure(const std::string& what) {
  std::lock_guard<std::mutex> hold(failureLock);
  lastFailure = what;
}

bool HeadlessRequested() {
  const char* wanted = std::getenv("VORNIK_HEADLESS");
  return wanted && *wanted && std::strcmp(wanted, "0") != 0;
}

// Opens the desktop's video once per window. Without a screen only an explicit request
// (VORNIK_HEADLESS, or SDL_VIDEODRIVER naming a driver) runs the game; otherwise SDL would quietly
// fall back to drawing off screen, and a player would see nothing.
bool OpenDesktop(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  NameDesktopWindows();
  // The window's picture stays a plain shared-memory image: SDL would otherwise put a graphics
  // context behind it, which costs start-up time and tens of megabytes for a 240x320 game.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  bool opened = false;
  if (HeadlessRequested()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!opened) reason = SDL_GetError();
  } else if (chosen && *chosen) {
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!opened) reason = SDL_GetError();
  } else {
    for (const char* driver : {"x11", "wayland"}) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      if ((opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)) break;
      reason += reason.empty() ? "" : ", ";
      reason += SDL_GetError();
    }
    if (!opened) reason = "no desktop display to open (" + reason + ")";
  }
  if (!opened) {
    headless = true;
    return false;
  }
  if (wakeEventType == 0) wakeEventType = SDL_RegisterEvents(1);
  const char* driver = SDL_GetCurrentVideoDriver();
  headless = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  return true;
}

// Milliseconds since this process started, from the kernel's record of its start.
long long MillisecondsSinceProcessStart() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (!stat) return -1;
  char buffer[1024] = {};
  std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
  std::fclose(stat);
  buffer[n] = 0;
  const char* field = std::strrchr(buffer, ')');  // the command name may hold blanks
  unsigned long long startTicks = 0;
  if (!field || std::sscanf(field + 2,
                            "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d "
                            "%*d %*d %*d %*d %*d %llu",
                            &startTicks) != 1) {
    return -1;
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return nowMs - static_cast<long long>(startTicks) * 1000 / sysconf(_SC_CLK_TCK);
}

// With VORNIK_REPORT_FIRST_FRAME set, says once on stderr when the game's first frame is shown.
void ReportFirstFrame() {
  static const bool wanted = std::getenv("VORNIK_REPORT_FIRST_FRAME") != nullptr;
  static bool reported = false;
  if (reported || !wanted) return;
  reported = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first frame presented %lld ms after start (at %lld.%06ld)\n",
               MillisecondsSinceProcessStart(), static_cast<long long>(now.tv_sec),
               now.tv_nsec / 1000);
}

int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return 1;
  return InitialWindowScale(usable.w, usable.h);
}

}  // namespace

DesktopWindow::DesktopWindow(std::function<void()> frameReady)
    : HostWindow(std::move(frameReady)) {}

std::unique_ptr<HostWindow> HostWindow::Create(const std::string& title,
                                               std::span<const std::uint8_t> iconPng,
                                               bool doubleClicks, std::function<void()> frameReady,
                                               std::string& reason) {
  if (!OpenDesktop(reason)) {
    RecordFailure(reason);
    return nullptr;
  }
  auto self = std::make_unique<DesktopWindow>(std::move(frameReady));
  self->input_.doubleClicks = doubleClicks;
  int scale = InitialScale();
  self->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kDisplayWidth * scale, kDisplayHeight * scale,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!self->window_) {
    reason = SDL_GetError();
    RecordFailure(reason);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(self->window_, kDisplayWidth / 2, kDisplayHeight / 2);
  RgbaImage icon;
  if (!iconPng.empty() && DecodePng(iconPng, icon)) {
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                               icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(self->window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  ShowIconSet(self->window_);
  self->headless_ = headless;
  self->setupDone_ = headless;
  self->UpdateLayout();
  return self;
}

DesktopWindow::~DesktopWindow() {
  if (window_) {
    SDL_DestroyWindow(window_);
    if (controllersOpened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void DesktopWindow::UpdateLayout() {
  int w = kDisplayWidth, h = kDisplayHeight;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  drawWhole_ = true;
  input_.picture = SetLayout(w, h);
}

// Nothing is left to make: the window's picture comes with the window. Kept as the point after
// which presenting may begin.
void DesktopWindow::FinishSetup() {
  setupDone_ = true;
}

// Draws the last frame into the window's picture: the whole picture (letter-box included) when
// `whole`, else only the frame's rectangle. False when the picture cannot be drawn into.
bool DesktopWindow::DrawFrameInto(SDL_Surface* surface, bool whole) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  std::lock_guard<std::mutex> hold(frameLock_);
  DisplayLayout at = layout_;
  at.width = std::min(at.width, surface->w - at.x);
  at.height = std::min(at.height, surface->h - at.y);
  const SDL_PixelFormat* format = surface->format;
  if (format->BytesPerPixel == 4 && at.x >= 0 && at.y >= 0) {
    if (!scaler_ || scalerFormat_ != format->format) {
      PixelLayout32 layout;
      layout.redShift = format->Rshift;
      layout.redLoss = format->Rloss;
      layout.greenShift = format->Gshift;
      layout.greenLoss = format->Gloss;
      layout.blueShift = format->Bshift;
      layout.blueLoss = format->Bloss;
      layout.fill = format->Amask;
      scaler_ = std::make_unique<FrameScaler>(layout);
      scalerFormat_ = format->format;
    }
    scaler_->Draw(frame_.data(), static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4,
                  at.x, at.y, at.width, at.height);
  } else if (SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                 frame_.data(), kDisplayWidth, kDisplayHeight, 16, kDisplayWidth * 2,
                 SDL_PIXELFORMAT_RGB565)) {
    // Rare pixel formats: SDL converts and scales.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect target{layout_.x, layout_.y, layout_.width, layout_.height};
    SDL_BlitScaled(source, nullptr, surface, &target);
    SDL_FreeSurface(source);
    frameDirty_ = false;
    return true;
  }
  frameDirty_ = false;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void DesktopWindow::Present() {
  {
    // Before the game's first frame there is nothing to show that would be worth the first
    // present, the costliest of all.
    std::lock_guard<std::mutex> hold(frameLock_);
    if (!frameSubmitted_) return;
  }
  FinishSetup();
  if (input_.minimized) return;
  // A resized window gets a new picture, which is drawn whole; an exposed one is only put on
  // the screen again.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    static bool told = false;
    if (!told) std::fprintf(stderr, "The game cannot draw in its window: %s\n", SDL_GetError());
    told = true;
    RecordFailure(SDL_GetError());
    return;
  }
  bool whole = drawWhole_ || surface != shownSurface_;
  bool dirty;
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    dirty = frameDirty_;
  }
  if ((whole || dirty) && !DrawFrameInto(surface, whole)) return;
  shownSurface_ = surface;
  drawWhole_ = false;
  SDL_UpdateWindowSurface(window_);
  ReportFirstFrame();
}

// Gamepads wait until the game shows its first frame: looking for them costs start-up time.
// Pads already plugged in then arrive as device-added events, like pads plugged in later.
void DesktopWindow::OpenControllersOnce() {
  if (controllersOpened_) return;
  controllersOpened_ = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: without it there is no gamepad
}

void DesktopWindow::ToggleFullScreen() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  WindowPlacement now;
  if (!full) {
    now.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
  }
  const FullScreenSwitch::Step step = fullScreen_.Toggle(full, now);
  SDL_SetWindowFullscreen(window_, step.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!step.restore) return;
  if (step.restore->maximized) {
    SDL_MaximizeWindow(window_);
  } else {
    SDL_SetWindowSize(window_, step.restore->width, step.restore->height);
    SDL_SetWindowPosition(window_, step.restore->x, step.restore->y);
  }
}

void DesktopWindow::Pump(const PostHostMessage& post) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == wakeEventType) {
      wakePending = false;
      continue;
    }
    switch (TranslateDesktopEvent(event, input_, post)) {
      case HostAction::Present:
        Present();
        break;
      case HostAction::Relayout:
        UpdateLayout();
        Present();
        break;
      case HostAction::ToggleFullScreen:
        ToggleFullScreen();
        break;
      case HostAction::OpenController:
        SDL_GameControllerOpen(event.cdevice.which);
        break;
      case HostAction::None:
        break;
    }
    SetCursor(input_.cursorX, input_.cursorY);
  }
  bool dirty, gameFrameShown;
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    dirty = frameDirty_;
    gameFrameShown = frameSubmitted_;
  }
  if (dirty) Present();
  if (gameFrameShown) OpenControllersOnce();
}

void DesktopWindow::Wake() {
  if (wakeEventType == 0 || wakeEventType == static_cast<Uint32>(-1)) return;
  if (wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEventType;
  SDL_PushEvent(&event);
}

void DesktopWindow::WaitForEvent(DWORD milliseconds) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF)));
}

void DesktopWindow::Show() {
  SDL_ShowWindow(window_);
  if (setupDone_) Present();
}

void DesktopWindow::Minimize() {
  SDL_MinimizeWindow(window_);
}

void DesktopWindow::Raise() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

bool HostIsHeadless() {
  return headless;
}

std::string LastHostFailure() {
  std::lock_guard<std::mutex> hold(failureLock);
  return lastFailure;
}

// The only host windows of this face are desktop windows.
bool ShowHostMessageBox(HostWindow* owner, const std::string& caption, const std::string& text,
                        bool error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (headless || HeadlessRequested() || (driver && std::strcmp(driver, "dummy") == 0)) {
    return false;
  }
  Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_Window* parent = owner ? static_cast<DesktopWindow*>(owner)->Handle() : nullptr;
  return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent) == 0;
}
