#pragma once
// What a program hosting the shell may watch inside its threads.

#include <functional>

// Runs on the main thread while a pause is being handed to the frame thread, between the two
// flags that announce it (an empty function removes it).
void SetPauseAnnouncementHook(std::function<void()> hook);
