#include "platform/os/window/present.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/os/window/present_registry.h"

namespace {
std::mutex sinksLock;
std::condition_variable sinkReleased;

std::map<HWND, FrameSink*>& Sinks() {
  static std::map<HWND, FrameSink*> sinks;
  return sinks;
}
// How many uses each sink has now; a sink without uses has no entry.
std::map<FrameSink*, int>& Uses() {
  static std::map<FrameSink*, int> uses;
  return uses;
}
}  // namespace

void RegisterFrameSink(HWND window, FrameSink* sink) {
  std::unique_lock<std::mutex> hold(sinksLock);
  auto found = Sinks().find(window);
  FrameSink* withdrawn = found == Sinks().end() ? nullptr : found->second;
  if (sink) {
    Sinks()[window] = sink;
  } else if (found != Sinks().end()) {
    Sinks().erase(found);
  }
  // Found no more, the old sink may go once its last user has finished with it.
  if (withdrawn && withdrawn != sink) {
    sinkReleased.wait(hold, [withdrawn] { return Uses().count(withdrawn) == 0; });
  }
}

FrameSinkUse UseWindowFrameSink(HWND window) {
  std::lock_guard<std::mutex> hold(sinksLock);
  auto found = Sinks().find(window);
  if (found == Sinks().end()) return FrameSinkUse();
  ++Uses()[found->second];
  return FrameSinkUse(found->second);
}

FrameSinkUse::FrameSinkUse(FrameSinkUse&& other) noexcept : sink_(other.sink_) {
  other.sink_ = nullptr;
}

FrameSinkUse::~FrameSinkUse() {
  if (!sink_) return;
  std::lock_guard<std::mutex> hold(sinksLock);
  auto use = Uses().find(sink_);
  if (use != Uses().end() && --use->second == 0) {
    Uses().erase(use);
    sinkReleased.notify_all();
  }
}

void AttachFrameSink(HWND window, FrameSink* sink) {
  RegisterFrameSink(window, sink);
}
