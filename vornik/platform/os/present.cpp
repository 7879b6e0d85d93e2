/*
 * Keeps a process-wide map from window handles to frame sinks, guarded by one mutex; it stores
 * bare pointers and never deletes a sink.
 */
#include "platform/os/present.h"

#include <map>
#include <mutex>

#include "platform/os/present_registry.h"

namespace {
std::mutex sinksLock;
// Built on first use; callers hold `sinksLock` while they touch the map.
std::map<HWND, FrameSink*>& Sinks() {
  static std::map<HWND, FrameSink*> sinks;
  return sinks;
}
}  // namespace

void RegisterFrameSink(HWND window, FrameSink* sink) {
  std::lock_guard<std::mutex> hold(sinksLock);
  if (sink) {
    Sinks()[window] = sink;
  } else {
    Sinks().erase(window);
  }
}

FrameSink* GetWindowFrameSink(HWND window) {
  std::lock_guard<std::mutex> hold(sinksLock);
  auto found = Sinks().find(window);
  return found == Sinks().end() ? nullptr : found->second;
}

namespace os_testing {
void AttachFrameSink(HWND window, FrameSink* sink) {
  RegisterFrameSink(window, sink);
}
}  // namespace os_testing
