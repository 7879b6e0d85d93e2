#pragma once
// Inside the OS layer: windows announce and withdraw their frame sinks here.

#include "platform/os/window/present.h"

void RegisterFrameSink(HWND window, FrameSink* sink);
