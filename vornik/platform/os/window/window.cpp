/*
 * Emulates the handheld's window calls on the main thread, with a window handle being the address
 * of a Window kept in one list. Host events, posted messages and signals all end up in one locked
 * queue; the program waits in MsgWaitForMultipleObjectsEx, takes messages with PeekMessageW and
 * hands them to the window's procedure with DispatchMessageW. Other threads touch only the queue,
 * the wake-up path and the atomics, while the class and window lists have no lock. A class must be
 * registered before a window of it is created, and DestroyWindow undoes the links that creation
 * made before it frees the window.
 */
#include "platform/os/window/window.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/files/resources.h"
#include "platform/os/instance/single_instance.h"
#include "platform/os/threads/clock.h"
#include "platform/os/threads/kernel_object.h"
#include "platform/os/utf.h"
#include "platform/os/window/display_size.h"
#include "platform/os/window/host_window.h"
#include "platform/os/window/present_registry.h"
#include "platform/os/window/window_hooks.h"

// What an HICON points to. The span only views the resource's bytes, which must outlive the icon.
struct IconResource {
  std::span<const std::uint8_t> png;
};

// What an HWND points to. Style, procedure and icon are copied from the class, so unregistering
// the class leaves existing windows working. Only a window without a parent gets a host.
struct Window {
  std::u16string className;
  std::u16string title;
  UINT classStyle = 0;
  WNDPROC procedure = nullptr;
  HICON icon = nullptr;
  std::unique_ptr<HostWindow> host;
  bool holdsInstanceLock = false;
  pid_t remoteProcess = 0;  // a window of another instance, found by FindWindowW
};

namespace {

struct WindowClass {
  UINT style;
  WNDPROC procedure;
  HINSTANCE instance;
  HICON icon;
};

// Main-thread state.
std::map<std::u16string, WindowClass> classes;
std::vector<Window*> windows;
// What ClaimSingleInstance found per window class: the holder of the lock, 0 for this process.
std::map<std::u16string, pid_t> instanceHolders;
std::map<DWORD, IconResource> icons;
std::atomic<HostWindow*> cursorSource{nullptr};
std::atomic<std::thread::id> hostThread{};  // the thread that made the host window
std::function<int(HWND, const std::u16string&, const std::u16string&, UINT)> messageBoxHook;
std::function<void(HWND, DWORD)> fullScreenHook;

// The message queue, shared with other threads.
std::mutex queueLock;
std::condition_variable queueWake;
std::deque<MSG> queue;
// Goes up with each wake-up and is never reset, so a waiter that compares it with an earlier
// reading notices a wake-up that came before it slept.
std::uint64_t wakeCount = 0;
bool quitPosted = false;
int quitCode = 0;
// The main host window, woken when it waits for its events (guarded by hookLock).
std::mutex hookLock;
HostWindow* wakeTarget = nullptr;

// Compares addresses without following the pointer, so null, a destroyed window's handle and a
// remote window from FindWindowW can be asked about; none of them is in the list.
bool IsLive(HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

HostWindow* MainHost() {
  for (Window* w : windows) {
    if (w->host) return w->host.get();
  }
  return nullptr;
}

// The queue lock ends before the wake-up, because WakeLoop takes queueLock itself.
void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> hold(queueLock);
    queue.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {}});
  }
  WakeMessageWaiter();
}

// Brings the host window's events and signals into the queue as messages (main thread).
void PumpHost() {
  for (Window* w : windows) {
    if (!w->host) continue;
    if (TakeCloseSignal()) Enqueue(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (TakeRaiseSignal()) w->host->Raise();
    w->host->Pump(
        [w](UINT message, WPARAM wParam, LPARAM lParam) { Enqueue(w, message, wParam, lParam); });
    // Only the first window with a host is pumped; the signals belong to the process and go to
    // that window too.
    return;
  }
}

std::mutex waitHookLock;
std::function<void()> beforeWaitHook;

void RunBeforeWaitHook() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> hold(waitHookLock);
    // Copied under the lock but run outside it, so the hook may itself call SetBeforeWaitHook
    // without deadlock.
    hook = beforeWaitHook;
  }
  if (hook) hook();
}

bool QueueHasMessages() {
  std::lock_guard<std::mutex> hold(queueLock);
  // A pending quit counts as a message, so waits return at once until a PeekMessageW with
  // PM_REMOVE and no window filter takes it.
  return !queue.empty() || quitPosted;
}

HWND Unmark(HWND window) {
  // A caller may pass a handle with bit 0 set ("bring forward its owned windows too").
  return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(window) & ~std::uintptr_t{1});
}

// Reaches both kinds of wait in MsgWaitForMultipleObjectsEx: the condition variable used without a
// screen, and the host's own event wait.
void WakeLoop() {
  {
    std::lock_guard<std::mutex> hold(queueLock);
    ++wakeCount;
  }
  queueWake.notify_all();
  // Held during Wake, so that DestroyWindow, which clears wakeTarget under this lock, cannot free
  // the host in the middle of the call.
  std::lock_guard<std::mutex> hold(hookLock);
  if (wakeTarget) wakeTarget->Wake();
}

void FinishHostSetupBeforeWait() {
  // MainHost reads the unlocked window list, so other threads turn back here. Before a host exists
  // hostThread holds the default id, which no running thread has.
  if (std::this_thread::get_id() != hostThread.load()) return;
  if (HostWindow* host = MainHost()) host->FinishSetup();
}

// The threads below reach this loop through the link, made as the program starts.
[[maybe_unused]] const bool messageLoopConnected =
    (ConnectMessageLoop({WakeLoop, FinishHostSetupBeforeWait}), true);

}  // namespace

// Refuses with 0 a missing procedure, an empty name or a name already registered. The first class
// gets 0xC001; the atom is not stored, and classes are looked up by name only.
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      !*windowClass->lpszClassName) {
    return 0;
  }
  std::u16string name = windowClass->lpszClassName;
  if (classes.count(name)) return 0;
  classes[name] = {windowClass->style, windowClass->lpfnWndProc, windowClass->hInstance,
                   windowClass->hIcon};
  return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClassW(const char16_t* className, HINSTANCE) {
  return className && classes.erase(className) ? TRUE : FALSE;
}

HICON LoadIconW(HINSTANCE instance, const char16_t* name) {
  // Only integer ids packed into the pointer are accepted; a real string name yields null.
  if (!IS_INTRESOURCE(name)) return nullptr;
  auto id = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(name));
  auto bytes = FindResourceBytes(instance, id, u"ICON");
  if (bytes.empty()) return nullptr;
  // Loading the same id again refills the same entry, and std::map does not move its entries, so
  // icon handles given out earlier stay valid.
  IconResource& icon = icons[id];
  icon.png = bytes;
  return &icon;
}

HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, void* menu,
                     HINSTANCE instance, void* parameter) {
  auto found = className ? classes.find(className) : classes.end();
  if (found == classes.end()) return nullptr;
  auto window = std::make_unique<Window>();
  window->className = className;
  window->title = title ? title : u"";
  window->classStyle = found->second.style;
  window->procedure = found->second.procedure;
  window->icon = found->second.icon;

  if (!parent) {
    std::string reason;
    // WakeMessageWaiter serves as the frame callback: a new frame ends the main thread's wait, and
    // its next pump presents the frame.
    window->host = HostWindow::Create(
        ToUtf8(window->title), window->icon ? window->icon->png : std::span<const std::uint8_t>{},
        (window->classStyle & CS_DBLCLKS) != 0, WakeMessageWaiter, reason);
    if (!window->host) {
      ReleaseInstanceLock();  // a start without its window is no running instance
      return nullptr;
    }
    {
      std::lock_guard<std::mutex> hold(hookLock);
      wakeTarget = window->host.get();
    }
    InstallDesktopSignals();
    window->holdsInstanceLock = ClaimInstanceLock(ToUtf8(window->className)) == 0;
    RegisterFrameSink(window.get(), window->host.get());
    cursorSource = window->host.get();
    hostThread = std::this_thread::get_id();
  }
  // Ownership passes from the unique_ptr to the window list; from here DestroyWindow must free it.
  // The window is listed before WM_CREATE is sent, so calls the procedure makes with its handle
  // already find it live.
  HWND handle = window.release();
  windows.push_back(handle);

  CREATESTRUCTW create{
      parameter, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      title,     className, exStyle};
  // A procedure that answers -1 refuses the window. It then still receives WM_DESTROY, through
  // DestroyWindow, and the caller gets null.
  if (handle->procedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND window) {
  if (!IsLive(window)) return FALSE;
  // Sent while the window is still listed and its host still exists, so the handler can use both.
  window->procedure(window, WM_DESTROY, 0, 0);
  windows.erase(std::find(windows.begin(), windows.end(), window));
  if (window->host) {
    // Blocks until no thread uses the sink any more, which must happen before the host is freed.
    // It also has to come before hookLock is taken: a thread handing over a frame may be on its
    // way through WakeLoop, which needs that lock, and each would wait for the other.
    RegisterFrameSink(window, nullptr);
    if (cursorSource == window->host.get()) cursorSource = nullptr;
    std::lock_guard<std::mutex> hold(hookLock);
    if (wakeTarget == window->host.get()) wakeTarget = nullptr;
    if (window->holdsInstanceLock) ReleaseInstanceLock();
  }
  delete window;
  return TRUE;
}

void ClaimSingleInstance(const char16_t* className) {
  if (!className) return;
  // The handlers come first: from the claim on, a second start may ask this process to raise
  // its window.
  InstallDesktopSignals();
  // Stores 0 when this process got the lock, otherwise the holder's process id, which FindWindowW
  // turns into a remote handle.
  instanceHolders[className] = ClaimInstanceLock(ToUtf8(className));
}

// Windows of this process win over a remote one. Without a title the search ends with them.
HWND FindWindowW(const char16_t* className, const char16_t* title) {
  if (!className) return nullptr;
  for (Window* w : windows) {
    if (w->className == className && (!title || w->title == title)) return w;
  }
  if (!title) return nullptr;
  // Another instance's main window, as the start-up claim found it.
  auto claim = instanceHolders.find(className);
  if (claim == instanceHolders.end() || claim->second == 0) return nullptr;
  pid_t holder = claim->second;
  // Kept for the life of the process: a handle stays valid as long as callers may hold it.
  static std::map<pid_t, Window> remote;
  // One entry per process id: a later search that leads to the same holder returns the same handle
  // with its class and title overwritten.
  Window& other = remote[holder];
  other.className = className;
  other.title = title ? title : u"";
  other.remoteProcess = holder;
  return &other;
}

BOOL SetForegroundWindow(HWND window) {
  window = Unmark(window);
  if (!window) return FALSE;
  // Has to be asked before IsLive, which would reject a remote window because it is not in the
  // list.
  if (window->remoteProcess != 0) return AskToRaise(window->remoteProcess) ? TRUE : FALSE;
  if (!IsLive(window)) return FALSE;
  if (window->host) window->host->Raise();
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  if (!IsLive(window)) return FALSE;
  // Commands other than SW_SHOW and SW_MINIMIZE, SW_HIDE among them, change nothing, yet return
  // TRUE for a live window.
  if (window->host) {
    if (command == SW_SHOW) window->host->Show();
    if (command == SW_MINIMIZE) window->host->Minimize();
  }
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  return IsLive(window) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
  return IsLive(window) ? window : nullptr;
}

// The handheld's window always covers its whole screen; the host window keeps its own size.
BOOL MoveWindow(HWND window, int, int, int, int, BOOL) {
  return IsLive(window) ? TRUE : FALSE;
}

// Reports the handheld's display size, whatever size the host window has.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return kDisplayWidth;
    case SM_CYSCREEN:
      return kDisplayHeight;
    default:
      return 0;
  }
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  HostWindow* host = cursorSource.load();
  *point = host ? host->CursorPos() : POINT{0, 0};
  return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // The mask drops the low four bits: 0xF063 becomes 0xF060, which is SC_CLOSE. Closing goes
  // through the queue as WM_CLOSE, so the window's procedure can handle it itself; only when it is
  // passed on to here is the window destroyed.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    Enqueue(window, WM_CLOSE, 0, 0);
  } else if (message == WM_CLOSE) {
    DestroyWindow(window);
  }
  return 0;
}

// Accepts any handle without a check, since the window list may not be read from other threads.
// DispatchMessageW drops messages whose window is not live.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Enqueue(window, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> hold(queueLock);
    // A flag rather than a queue entry, so that messages already waiting are delivered first. A
    // second call replaces the exit code.
    quitPosted = true;
    quitCode = exitCode;
  }
  WakeMessageWaiter();
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // Comes before the lock, because pumping enqueues messages and so takes queueLock itself.
  PumpHost();
  std::lock_guard<std::mutex> hold(queueLock);
  auto wanted = [&](const MSG& m) {
    bool windowMatches = !window || m.hwnd == window;
    bool rangeMatches =
        (filterMin == 0 && filterMax == 0) || (m.message >= filterMin && m.message <= filterMax);
    return windowMatches && rangeMatches;
  };
  // Takes the oldest message that fits both filters; those skipped keep their place. Without
  // PM_REMOVE the same message is found again next time.
  auto found = std::find_if(queue.begin(), queue.end(), wanted);
  if (found != queue.end()) {
    *message = *found;
    if (removeFlags & PM_REMOVE) queue.erase(found);
    return TRUE;
  }
  // Reached only when no queued message fits. The quit ignores the message range but is withheld
  // from a caller that filters by window.
  if (quitPosted && !window) {
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCount(), {}};
    if (removeFlags & PM_REMOVE) quitPosted = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
  // Messages stay queued when their window is destroyed, so the handle is checked before it is
  // followed.
  if (!message || !IsLive(message->hwnd)) return 0;
  return message->hwnd->procedure(message->hwnd, message->message, message->wParam,
                                  message->lParam);
}

// Each round looks at the objects, then at the messages, then at the clock, and sleeps only if all
// three have nothing. A time-out of 0 therefore still makes one full look.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* objects, DWORD milliseconds, DWORD,
                                  DWORD) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    // Taken before looking: a signal or message that lands after the looks still ends the wait.
    std::uint64_t seen;
    {
      std::lock_guard<std::mutex> hold(queueLock);
      seen = wakeCount;
    }
    for (DWORD i = 0; i < count; ++i) {
      if (!objects[i]) return WAIT_FAILED;
      // The lowest index wins when several objects are signalled, and an object wins over a
      // waiting message. With two objects the results are WAIT_OBJECT_0 + 0 or + 1, and + 2 for a
      // message.
      if (TryAcquireObject(objects[i])) return WAIT_OBJECT_0 + i;
    }
    PumpHost();
    if (QueueHasMessages()) return WAIT_OBJECT_0 + count;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (milliseconds != INFINITE && left.count() <= 0) return WAIT_TIMEOUT;
    // An endless wait sleeps in slices of 250 ms; the end of a slice only starts another round.
    DWORD slice = milliseconds == INFINITE ? 250 : static_cast<DWORD>(left.count());
    RunBeforeWaitHook();
    UseWaitForDesktopSetup();
    if (HostWindow* host = MainHost(); host && !host->Headless()) {
      host->WaitForEvent(slice);
    } else {
      // Without a screen there are no host events to wait for: wait for a wake-up, but look
      // at the (dummy) host again at least every few milliseconds.
      if (MainHost()) slice = std::min<DWORD>(slice, 10);
      std::unique_lock<std::mutex> hold(queueLock);
      // If seen was 7 and a wake-up has since made the count 8, this returns at once instead of
      // sleeping through it.
      queueWake.wait_for(hold, std::chrono::milliseconds(slice), [&] { return wakeCount != seen; });
    }
  }
}

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
  std::u16string body = text ? text : u"";
  std::u16string title = caption ? caption : u"Error";
  // A hook replaces the whole box, its output and its result. Without one the text goes to stderr
  // first, so it is not lost where no box can be shown, and the answer is IDOK.
  if (messageBoxHook) return messageBoxHook(owner, body, title, type);
  std::cerr << ToUtf8(title) << ": " << ToUtf8(body) << "\n";
  if (std::string reason = LastHostFailure(); !reason.empty() && !MainHost()) {
    std::cerr << "(the desktop said: " << reason << ")\n";
  }
  HostWindow* host = IsLive(owner) ? owner->host.get() : nullptr;
  ShowHostMessageBox(host, ToUtf8(title), ToUtf8(body), (type & MB_ICONERROR) != 0);
  return IDOK;
}

BOOL SHFullScreen(HWND window, DWORD state) {
  // Runs before the handle is checked, so the hook may receive one that is not live.
  if (fullScreenHook) fullScreenHook(window, state);
  return IsLive(window) ? TRUE : FALSE;
}

void SetMessageBoxHook(
    std::function<int(HWND, const std::u16string&, const std::u16string&, UINT)> hook) {
  messageBoxHook = std::move(hook);
}

void SetFullScreenHook(std::function<void(HWND, DWORD)> hook) {
  fullScreenHook = std::move(hook);
}

void SetBeforeWaitHook(std::function<void()> hook) {
  // Locked, unlike the two setters above, because RunBeforeWaitHook copies this hook under the
  // same lock.
  std::lock_guard<std::mutex> hold(waitHookLock);
  beforeWaitHook = std::move(hook);
}

void ClearMessageQueue() {
  std::lock_guard<std::mutex> hold(queueLock);
  queue.clear();
  // A pending quit goes too. wakeCount stays, since a waiter may be comparing against it.
  quitPosted = false;
}

// Returns a copy of the host's kept frame; a window that is not live or has no host gives an empty
// vector.
std::vector<std::uint16_t> PresentedFrame(HWND window) {
  return IsLive(window) && window->host ? window->host->LastFrame() : std::vector<std::uint16_t>{};
}
