#pragma once
// Threads, events and critical sections with the handheld's calling conventions.

#include <mutex>

#include "platform/os/errors.h"
#include "platform/os/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

constexpr DWORD CREATE_SUSPENDED = 4;
constexpr int THREAD_PRIORITY_NORMAL = 3;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 2;

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

HANDLE CreateThread(void* security, DWORD stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD ResumeThread(HANDLE thread);

HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, const char16_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for an event (auto-reset ones are reset by a successful wait) or a thread's end.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Without blocking: is the object signalled? Consumes an auto-reset event's signal.
bool TryAcquireObject(HANDLE object);
BOOL CloseHandle(HANDLE object);

DWORD GetLastError();
void SetLastError(DWORD error);

struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// Where CreateThread lets a program make it fail as the system would, to see that its callers
// cope. With no source installed, a creation pays one atomic load for it.
class ThreadCreationFaults {
 public:
  virtual ~ThreadCreationFaults() = default;
  // The error this creation fails with, or 0 to let it run. Called on the creating thread.
  virtual DWORD Take() = 0;
};
// Installs the source (null: every creation runs). The source must outlive its use.
void UseThreadCreationFaults(ThreadCreationFaults* faults);
