#pragma once
// A device folder of the process's own: made for this user only (0700) under the temporary
// folder, and set as VORNIK_DEVICE_DIR, so a run that is not the player's writes nothing of
// theirs. The caller removes it when done.

#include <string>
#include <string_view>

// The folder's path; empty, with the reason in `error`, when it could not be made.
std::string MakePrivateDeviceFolder(std::string_view prefix, std::string& error);
// Removes the folder and everything in it; nothing for an empty path.
void RemovePrivateDeviceFolder(const std::string& folder);
