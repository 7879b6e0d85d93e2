/*
 * Makes a uniquely named folder for one run and points VORNIK_DEVICE_DIR at it, and later deletes
 * it by the path that was returned.
 */
#include "replay/private_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string MakePrivateDeviceFolder(std::string_view prefix, std::string& error) {
  std::error_code failure;
  const std::filesystem::path base = std::filesystem::temp_directory_path(failure);
  // Falls back to /tmp when the system names no usable temporary folder.
  std::string folder =
      (failure ? std::filesystem::path("/tmp") : base) / (std::string(prefix) + "-XXXXXX");
  // mkdtemp makes it 0700 whatever the umask.
  if (::mkdtemp(folder.data()) == nullptr) {
    error = folder + ": " + std::strerror(errno);
    return {};
  }
  ::setenv("VORNIK_DEVICE_DIR", folder.c_str(), 1);
  return folder;
}

void RemovePrivateDeviceFolder(const std::string& folder) {
  // Callers may pass the empty path of a run that made no folder.
  if (folder.empty()) return;
  std::error_code failure;
  std::filesystem::remove_all(folder, failure);
}
