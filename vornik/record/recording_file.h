#pragma once
// Reads a recording for `vornik --watch`, refusing what the runner would refuse, before any
// window opens.

#include <string>

#include "record/recorded_play.h"

// False, with "not a recording: reason; ...", "line N: reason" or the file's problem, for a file
// that cannot be watched: one that is not a regular file of sensible size, whose first line is
// not exactly the recording header, or that holds more than recorded play. `menuKeys`, when
// given, tells whether the recording was made with menu keys.
bool ReadRecording(const std::string& path, RecordedPlay& play, std::string& error,
                   bool* menuKeys = nullptr);
