#pragma once
// What a program hosting the window layer may put in the desktop's place, and what it may look at:
// message boxes answered rather than shown, the message loop's waits, full-screen requests, the
// queue and the last frame a window presented.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/types.h"

// Answers message boxes instead of showing them (an empty function restores the real ones).
void SetMessageBoxHook(std::function<int(HWND owner, const std::u16string& text,
                                         const std::u16string& caption, UINT type)>
                           hook);
// Runs in MsgWaitForMultipleObjectsEx after it has looked for signals and messages, right before
// it blocks (an empty function removes it).
void SetBeforeWaitHook(std::function<void()> hook);
// Told of every full-screen change a window asks for (an empty function removes it).
void SetFullScreenHook(std::function<void(HWND window, DWORD state)> hook);
// Forgets every queued message and a posted quit.
void ClearMessageQueue();
// The last frame the window presented (RGB565, 240x320), empty before the first.
std::vector<std::uint16_t> PresentedFrame(HWND window);
