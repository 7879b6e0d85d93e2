/*
 * Implements events, threads and critical sections on the standard library. A handle points to a
 * KernelObject, and the free functions cast it to the kind they need or wait through its virtual
 * methods. Event and Thread each guard their state with a mutex and announce changes on a
 * condition variable. They also wake the message loop, which does not wait on that variable.
 */
#include <atomic>
#include <chrono>

#include "platform/os/threads/kernel_object.h"

namespace {

// One value per thread, so a failure on one thread does not replace the error another is about to
// read.
thread_local DWORD lastError = 0;
std::atomic<ThreadCreationFaults*> threadFaults{nullptr};

// Waits on `cv` until `ready()` holds or the time runs out; INFINITE waits for ever.
template <typename Ready>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& hold, DWORD milliseconds,
             Ready ready) {
  // INFINITE is 0xFFFFFFFF; taken as a duration it would end after about 49.7 days. The condition
  // is tested before any waiting, so 0 milliseconds is a plain poll.
  if (milliseconds == INFINITE) {
    cv.wait(hold, ready);
    return true;
  }
  return cv.wait_for(hold, std::chrono::milliseconds(milliseconds), ready);
}

class Event final : public KernelObject {
 public:
  Event(bool manualReset, bool initialState)
      : manualReset_(manualReset), signalled_(initialState) {}

  void Set() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      signalled_ = true;
    }
    // Wakes all waiters for both kinds of event. With auto-reset, the first to get the lock takes
    // the signal and the others find it gone and wait on.
    changed_.notify_all();
    WakeMessageWaiter();
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = false;
  }
  bool TryAcquire() override {
    std::lock_guard<std::mutex> hold(lock_);
    return Take();
  }
  bool Acquire(DWORD milliseconds) override {
    std::unique_lock<std::mutex> hold(lock_);
    if (!WaitFor(changed_, hold, milliseconds, [this] { return signalled_; })) return false;
    // The lock has been held since the condition was seen true, so no other thread can take the
    // signal in between.
    return Take();
  }

 private:
  // The caller must hold `lock_`.
  bool Take() {
    if (!signalled_) return false;
    if (!manualReset_) signalled_ = false;
    return true;
  }

  const bool manualReset_;
  bool signalled_;
  std::mutex lock_;
  std::condition_variable changed_;
};

class Thread final : public KernelObject {
 public:
  Thread(LPTHREAD_START_ROUTINE start, void* parameter) : start_(start), parameter_(parameter) {}
  // Deleting a running thread's object blocks until its routine returns, so a thread must not
  // close its own handle. One that was never resumed has nothing to join.
  ~Thread() override {
    if (worker_.joinable()) worker_.join();
  }

  void Resume() {
    std::lock_guard<std::mutex> hold(lock_);
    // A second start would assign over a running std::thread, which ends the program.
    if (started_) return;
    started_ = true;
    worker_ = std::thread([this] {
      // Runs without the lock, so others can poll or wait meanwhile. The routine's return value is
      // dropped.
      start_(parameter_);
      {
        std::lock_guard<std::mutex> done(lock_);
        finished_ = true;
      }
      changed_.notify_all();
      WakeMessageWaiter();
    });
  }
  // `finished_` is not cleared again, so an ended thread stays signalled for every later wait.
  bool TryAcquire() override {
    std::lock_guard<std::mutex> hold(lock_);
    return finished_;
  }
  bool Acquire(DWORD milliseconds) override {
    std::unique_lock<std::mutex> hold(lock_);
    return WaitFor(changed_, hold, milliseconds, [this] { return finished_; });
  }

  std::atomic<int> priority{THREAD_PRIORITY_NORMAL};

 private:
  const LPTHREAD_START_ROUTINE start_;
  void* const parameter_;
  bool started_ = false;
  bool finished_ = false;
  std::mutex lock_;
  std::condition_variable changed_;
  std::thread worker_;
};

// Gives null for a null handle and for an object of another kind, which is how SetEvent on a
// thread comes to return FALSE.
template <typename T>
T* As(HANDLE object) {
  return dynamic_cast<T*>(object);
}

}  // namespace

HANDLE CreateThread(void*, DWORD, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                    DWORD* threadId) {
  ThreadCreationFaults* faults = threadFaults.load();
  // The fault source is asked first, so a call with a null routine uses up a fault too, and the
  // fault's error takes precedence.
  if (DWORD error = faults ? faults->Take() : 0; error != 0 || start == nullptr) {
    SetLastError(error != 0 ? error : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto* thread = new Thread(start, parameter);
  // Written before the thread starts, so the routine can already read it. The id is the low 32
  // bits of the object's address.
  if (threadId) *threadId = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(thread));
  if ((flags & CREATE_SUSPENDED) == 0) thread->Resume();
  return thread;
}

// Raising a thread above normal needs privileges a desktop user rarely has; the frame thread's
// pacing does not depend on it, so the priority is only recorded.
BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto* t = As<Thread>(thread);
  if (!t) return FALSE;
  t->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto* t = As<Thread>(thread);
  return t ? t->priority.load() : THREAD_PRIORITY_NORMAL;
}

DWORD ResumeThread(HANDLE thread) {
  auto* t = As<Thread>(thread);
  if (!t) return 0xFFFFFFFFu;
  t->Resume();
  return 1;
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const char16_t*) {
  return new Event(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE event) {
  auto* e = As<Event>(event);
  if (!e) return FALSE;
  e->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto* e = As<Event>(event);
  if (!e) return FALSE;
  e->Reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // Goes through the object's own Acquire, so success resets an auto-reset event but leaves a
  // thread or manual-reset event signalled.
  return object->Acquire(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

bool TryAcquireObject(HANDLE object) {
  return object && object->TryAcquire();
}

BOOL CloseHandle(HANDLE object) {
  if (!object) return FALSE;
  // For a thread this joins, so the call can block for as long as the routine runs.
  delete object;
  return TRUE;
}

DWORD GetLastError() {
  return lastError;
}
void SetLastError(DWORD error) {
  lastError = error;
}

// Nothing to do here or in the delete: the mutex is built and destroyed with the struct. It is
// recursive, so a thread may enter again but must leave as often as it entered.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) {
  section->mutex.lock();
}
void LeaveCriticalSection(CRITICAL_SECTION* section) {
  section->mutex.unlock();
}

void UseThreadCreationFaults(ThreadCreationFaults* faults) {
  threadFaults.store(faults);
}
