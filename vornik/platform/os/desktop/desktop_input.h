#pragma once
// Inside the OS layer, desktop face: how one SDL event becomes the handheld's messages. A
// function of its own, so that the whole table can be tried without a window.

#include "platform/os/window/host_input.h"

union SDL_Event;

HostAction TranslateDesktopEvent(const SDL_Event& event, HostInputState& state,
                                 const PostHostMessage& post);
