#include "platform/os/files/device_folder.h"

#include <pwd.h>
#include <unistd.h>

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
