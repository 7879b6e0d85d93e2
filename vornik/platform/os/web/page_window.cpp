// The handheld's main window in a web page. The browser calls the input handlers on its main
// thread; they queue events that the message loop's thread takes in Pump.
#include "platform/os/web/page_window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>

#include "platform/os/web/page_input.h"
#include "platform/os/window/display_size.h"
#include "platform/os/window/frame_scaler.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kDoubleClickMs = 500;  // as the desktop face counts double clicks

// Filled on the browser's main thread, emptied by the message loop's thread.
std::mutex eventLock;
std::condition_variable eventWake;
std::deque<PageEvent> pageEvents;
std::uint64_t wakeCount = 0;

// Main-thread state of the stylus: the mouse button or the one touch that plays it.
bool mouseHeld = false;
int stylusTouch = -1;  // the touch's identifier, -1 for none
double lastPressAt = -1e9;

void Push(const PageEvent& event) {
  {
    std::lock_guard<std::mutex> hold(eventLock);
    pageEvents.push_back(event);
    ++wakeCount;
  }
  eventWake.notify_all();
}

// A point of the page (client coordinates) in display pixels. The canvas is the picture, at
// whatever size the page gives it (a whole scale of device pixels, which is rarely one of CSS
// pixels), so its own rectangle maps the point.
void ToDisplay(long clientX, long clientY, LONG& x, LONG& y) {
  double rect[4] = {0, 0, kDisplayWidth, kDisplayHeight};
  EM_ASM(
      {
        const r = Module.canvas.getBoundingClientRect();
        HEAPF64.set([ r.left, r.top, r.width, r.height ], $0 >> 3);
      },
      rect);
  const double width = rect[2] > 0 ? rect[2] : kDisplayWidth;
  const double height = rect[3] > 0 ? rect[3] : kDisplayHeight;
  x = static_cast<LONG>(std::floor((clientX - rect[0]) * kDisplayWidth / width));
  y = static_cast<LONG>(std::floor((clientY - rect[1]) * kDisplayHeight / height));
}

void PushPress(PageEvent::Kind kind, long clientX, long clientY) {
  PageEvent event;
  event.kind = kind;
  ToDisplay(clientX, clientY, event.x, event.y);
  if (kind == PageEvent::Kind::PressDown) {
    double now = emscripten_get_now();
    event.clicks = now - lastPressAt <= kDoubleClickMs ? 2 : 1;
    lastPressAt = event.clicks == 2 ? -1e9 : now;
  }
  Push(event);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void*) {
  PageEvent event;
  event.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp;
  event.key = PageVirtualKey(key->key);
  event.repeat = key->repeat;
  if (event.key == 0) return EM_FALSE;  // the browser's own keys stay the browser's
  Push(event);
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void*) {
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (mouse->button != 0) return EM_FALSE;
      mouseHeld = true;
      PushPress(PageEvent::Kind::PressDown, mouse->clientX, mouse->clientY);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // A stylus has no hover: only a drag moves it.
      if (mouseHeld) PushPress(PageEvent::Kind::PressMove, mouse->clientX, mouse->clientY);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (mouse->button != 0 || !mouseHeld) return EM_FALSE;
      mouseHeld = false;
      PushPress(PageEvent::Kind::PressUp, mouse->clientX, mouse->clientY);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touch, void*) {
  for (int i = 0; i < touch->numTouches; ++i) {
    const EmscriptenTouchPoint& point = touch->touches[i];
    if (!point.isChanged) continue;
    const int id = static_cast<int>(point.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (stylusTouch != -1 || mouseHeld) continue;  // one stylus at a time
      stylusTouch = id;
      PushPress(PageEvent::Kind::PressDown, point.clientX, point.clientY);
    } else if (id == stylusTouch) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        PushPress(PageEvent::Kind::PressMove, point.clientX, point.clientY);
      } else {
        stylusTouch = -1;
        PushPress(PageEvent::Kind::PressUp, point.clientX, point.clientY);
      }
    }
  }
  return EM_TRUE;  // no made-up mouse events after a touch
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  Push(PageEvent{PageEvent::Kind::FocusLost});
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* change, void*) {
  Push(PageEvent{change->hidden ? PageEvent::Kind::Hidden : PageEvent::Kind::Shown});
  return EM_FALSE;
}

void ListenToPage() {
  const pthread_t main = EM_CALLBACK_THREAD_CONTEXT_MAIN_BROWSER_THREAD;
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback_on_thread(page, nullptr, EM_TRUE, OnKey, main);
  emscripten_set_keyup_callback_on_thread(page, nullptr, EM_TRUE, OnKey, main);
  // Down on the canvas only; moves and the release wherever the pointer went, so that a drag
  // that leaves the canvas stays on its edge and still ends.
  emscripten_set_mousedown_callback_on_thread(kCanvas, nullptr, EM_TRUE, OnMouse, main);
  emscripten_set_mousemove_callback_on_thread(page, nullptr, EM_TRUE, OnMouse, main);
  emscripten_set_mouseup_callback_on_thread(page, nullptr, EM_TRUE, OnMouse, main);
  emscripten_set_touchstart_callback_on_thread(kCanvas, nullptr, EM_TRUE, OnTouch, main);
  emscripten_set_touchmove_callback_on_thread(kCanvas, nullptr, EM_TRUE, OnTouch, main);
  emscripten_set_touchend_callback_on_thread(kCanvas, nullptr, EM_TRUE, OnTouch, main);
  emscripten_set_touchcancel_callback_on_thread(kCanvas, nullptr, EM_TRUE, OnTouch, main);
  emscripten_set_blur_callback_on_thread(page, nullptr, EM_TRUE, OnBlur, main);
  emscripten_set_visibilitychange_callback_on_thread(nullptr, EM_TRUE, OnVisibility, main);
}

std::mutex failureLock;
std::string lastFailure;

}  // namespace

// The page's way to end the game as closing the window does (Module.vornikClose in web/page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void vornik_page_close() {
  Push(PageEvent{PageEvent::Kind::Close});
}

PageWindow::PageWindow(std::function<void()> frameReady) : HostWindow(std::move(frameReady)) {}

std::unique_ptr<HostWindow> HostWindow::Create(const std::string& title,
                                               std::span<const std::uint8_t>, bool doubleClicks,
                                               std::function<void()> frameReady,
                                               std::string& reason) {
  const bool hasCanvas = MAIN_THREAD_EM_ASM_INT({ return Module.canvas ? 1 : 0; });
  if (!hasCanvas) {
    reason = "the page has no canvas to draw in";
    std::lock_guard<std::mutex> hold(failureLock);
    lastFailure = reason;
    return nullptr;
  }
  auto self = std::make_unique<PageWindow>(std::move(frameReady));
  self->input_.doubleClicks = doubleClicks;
  // The page's little endian RGBA: red in the lowest byte, alpha opaque.
  PixelLayout32 rgba;
  rgba.redShift = 0;
  rgba.greenShift = 8;
  rgba.blueShift = 16;
  rgba.fill = 0xFF000000u;
  self->scaler_ = std::make_unique<FrameScaler>(rgba);
  MAIN_THREAD_EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
  ListenToPage();
  self->UpdateLayout();
  return self;
}

PageWindow::~PageWindow() {
  emscripten_html5_remove_all_event_listeners();
}

// The canvas is the picture: input arrives in display pixels already (ToDisplay).
void PageWindow::UpdateLayout() {
  input_.picture = SetLayout(kDisplayWidth, kDisplayHeight);
}

void PageWindow::FinishSetup() {
  setupDone_ = true;
}

namespace {

// Two pictures for the browser's thread, which takes them when it gets to it: the game's thread
// hands a picture over without waiting for it to be shown (a wait would wake it once more for
// every frame). The one handed over waits in `handedOver` until taken; a newer picture replaces
// one not yet taken, and is never written into the one the browser may be reading.
std::vector<std::uint32_t> pictures[2];
std::atomic<int> handedOver{-1};
int lastHandedOver = 1;  // under the window's frame lock

}  // namespace

// The browser's thread: the picture to show now, or null when a later call took it already.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* vornik_page_take_picture() {
  const int taken = handedOver.exchange(-1, std::memory_order_acquire);
  return taken < 0 ? nullptr : pictures[taken].data();
}

void PageWindow::Present() {
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    // Before the game's first frame there is nothing worth showing.
    if (!frameSubmitted_ || hidden_) return;
    int into = handedOver.exchange(-1, std::memory_order_acquire);  // not taken yet: written again
    if (into < 0) into = 1 - lastHandedOver;
    std::vector<std::uint32_t>& rgba = pictures[into];
    rgba.resize(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight);
    scaler_->Draw(frame_.data(), rgba.data(), kDisplayWidth, 0, 0, kDisplayWidth, kDisplayHeight);
    frameDirty_ = false;
    lastHandedOver = into;
    handedOver.store(into, std::memory_order_release);
  }
  FinishSetup();
  MAIN_THREAD_ASYNC_EM_ASM({ Module.vornikPresent(); });
}

void PageWindow::Pump(const PostHostMessage& post) {
  std::deque<PageEvent> taken;
  {
    std::lock_guard<std::mutex> hold(eventLock);
    taken.swap(pageEvents);
  }
  for (const PageEvent& event : taken) {
    const HostAction action = TranslatePageEvent(event, input_, post);
    hidden_ = input_.minimized;
    if (action == HostAction::Present) Present();
    SetCursor(input_.cursorX, input_.cursorY);
  }
  bool dirty;
  {
    std::lock_guard<std::mutex> hold(frameLock_);
    dirty = frameDirty_;
  }
  if (dirty) Present();
}

void PageWindow::Wake() {
  {
    std::lock_guard<std::mutex> hold(eventLock);
    ++wakeCount;
  }
  eventWake.notify_all();
}

void PageWindow::WaitForEvent(DWORD milliseconds) {
  std::unique_lock<std::mutex> hold(eventLock);
  const std::uint64_t seen = wakeCount;
  eventWake.wait_for(hold, std::chrono::milliseconds(milliseconds),
                     [&] { return wakeCount != seen || !pageEvents.empty(); });
}

void PageWindow::Show() {
  if (setupDone_) Present();
}

bool HostIsHeadless() {
  return false;
}

std::string LastHostFailure() {
  std::lock_guard<std::mutex> hold(failureLock);
  return lastFailure;
}

// The page has no window of its own for a box: the message goes on its message line.
bool ShowHostMessageBox(HostWindow*, const std::string& caption, const std::string& text, bool) {
  MAIN_THREAD_EM_ASM({ Module.vornikSay(UTF8ToString($0) + ": " + UTF8ToString($1)); },
                     caption.c_str(), text.c_str());
  return true;
}
