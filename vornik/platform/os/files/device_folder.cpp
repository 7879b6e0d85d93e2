#include "platform/os/files/device_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // getpwuid_r keeps this safe when several threads ask at once.
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DeviceFolder() {
  std::string overridden = Environment("VORNIK_DEVICE_DIR");
  if (!overridden.empty()) return overridden;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  std::filesystem::path dataHome = Environment("XDG_DATA_HOME");
  if (dataHome.empty() || dataHome.is_relative()) {
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    dataHome = home / ".local" / "share";
  }
  return dataHome / "vornik" / "device";
}

std::filesystem::path DeviceWindowsFolder() {
  std::filesystem::path folder = DeviceFolder();
  return folder.empty() ? folder : folder / "Windows";
}

std::error_code MakePrivateFolders(const std::filesystem::path& folder) {
  // Each leading part of the path as written, top down, as mkdir -p does: the kernel resolves
  // every one of them, so "link/../dev" is made where the game will open it (beside the link's
  // target), not where a lexical reading of the path would put it.
  const std::string& path = folder.native();
  std::size_t end = 0;
  while ((end = path.find_first_not_of('/', end)) != std::string::npos) {
    end = std::min(path.find('/', end), path.size());
    const std::string part = path.substr(0, end);
    struct stat info {};
    if (::stat(part.c_str(), &info) != 0) {
      if (errno != ENOENT) return {errno, std::generic_category()};
      // Another process may make the same folder meanwhile; what counts is that it is one.
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        return {errno, std::generic_category()};
      if (::stat(part.c_str(), &info) != 0) return {errno, std::generic_category()};
    }
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}
