#pragma once
// Reads a recording for `vornik --watch`, refusing what the runner would refuse, before any
// window opens.

#include <string>
#include <vector>

#include "replay/script.h"

// False, with "line N: reason" or the file's own problem, for a file that cannot be watched.
// `menuKeys`, when given, tells whether the recording was made with menu keys.
bool ReadRecording(const std::string& path, std::vector<Command>& commands, std::string& error,
                   bool* menuKeys = nullptr);
