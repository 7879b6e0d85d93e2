#pragma once
// The handheld's own storage: a folder on the desktop that plays the device's file system.

#include <filesystem>
#include <system_error>

// $VORNIK_DEVICE_DIR when set, else $XDG_DATA_HOME/vornik/device, else
// ~/.local/share/vornik/device. Empty when not even a home folder is known. Not created here:
// whoever writes creates it.
std::filesystem::path DeviceFolder();

// The device's \Windows folder; empty when DeviceFolder() is.
std::filesystem::path DeviceWindowsFolder();

// Makes `folder` and every missing folder above it, each 0700 whatever the umask, as the XDG base
// directory rules ask of the folders that hold a user's data; folders that exist stay as they
// are. The path is read as the kernel reads it, as mkdir -p does: "a/link/../b" makes b beside
// the link's target. The error of the first folder that could not be made, or none.
std::error_code MakePrivateFolders(const std::filesystem::path& folder);
