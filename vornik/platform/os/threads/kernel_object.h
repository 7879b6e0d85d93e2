#pragma once
// Inside the OS layer: the objects behind a HANDLE, and the wake-up of the message loop.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/os/threads/sync.h"

struct KernelObject {
  virtual ~KernelObject() = default;
  // Non-blocking: true when signalled; an auto-reset object is reset by taking the signal.
  virtual bool TryAcquire() = 0;
  // Blocks until signalled or `milliseconds` pass (INFINITE waits for ever).
  virtual bool Acquire(DWORD milliseconds) = 0;
};

// The message loop lives in the window layer, above this one. When the program has it, it
// connects itself here, so that events can wake it and waits can finish the window's set-up.
struct MessageLoopLink {
  void (*wake)() = nullptr;         // wakes a thread waiting in MsgWaitForMultipleObjectsEx
  void (*prepareWait)() = nullptr;  // runs where a thread is about to wait
};
void ConnectMessageLoop(MessageLoopLink link);

// Wakes a thread that waits in MsgWaitForMultipleObjectsEx; set by events and posted messages.
void WakeMessageWaiter();

// Called where a thread is about to wait: on the thread that owns the desktop window, the
// window's unfinished set-up is done first, in time that would otherwise be spent waiting.
void UseWaitForDesktopSetup();
