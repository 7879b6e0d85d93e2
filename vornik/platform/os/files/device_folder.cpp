#include "platform/os/files/device_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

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
  // From the deepest folder up to the first that exists; those below it are made top down.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path at = folder.lexically_normal(); !at.empty();) {
    if (!at.has_filename()) at = at.parent_path();  // "a/b/" names "a/b"
    struct stat info {};
    if (::stat(at.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
      break;
    }
    if (errno != ENOENT) return {errno, std::generic_category()};
    missing.push_back(at);
    if (at == at.parent_path()) break;
    at = at.parent_path();
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    // Another process may make the same folder meanwhile; what counts is that it is one.
    if (::mkdir(made->c_str(), 0700) != 0 && errno != EEXIST)
      return {errno, std::generic_category()};
    struct stat info {};
    if (::stat(made->c_str(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}
