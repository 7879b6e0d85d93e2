#pragma once
// The handheld's own storage: a folder on the desktop that plays the device's file system.

#include <filesystem>

// $VORNIK_DEVICE_DIR when set, else $XDG_DATA_HOME/vornik/device, else
// ~/.local/share/vornik/device. Empty when not even a home folder is known. Not created here:
// whoever writes creates it.
std::filesystem::path DeviceFolder();

// The device's \Windows folder; empty when DeviceFolder() is.
std::filesystem::path DeviceWindowsFolder();
