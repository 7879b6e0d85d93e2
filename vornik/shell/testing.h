#pragma once
// Hooks for tests into the shell's threads.

#include <functional>

namespace shell_testing {
// Runs on the main thread while a pause is being handed to the frame thread, between the two
// flags that announce it (an empty function removes it).
void SetPauseAnnouncementHook(std::function<void()> hook);
}  // namespace shell_testing
