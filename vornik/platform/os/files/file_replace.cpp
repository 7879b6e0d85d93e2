#include "platform/os/files/file_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

#include "platform/os/files/persist.h"

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A temporary file beside `file`, created with 0666 so that the umask applies as it does to any
// new file of this user (mkstemp would fix 0600). Its name goes to `name`; -1 with errno set
// when none could be made.
int CreateTemporary(const std::filesystem::path& file, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long tag = (static_cast<unsigned long>(now.tv_nsec) << 8) ^
                        counter.fetch_add(1, std::memory_order_relaxed);
    name = file.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(tag);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The permission bits of the file being replaced, or nothing for a new file.
std::optional<mode_t> ExistingMode(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info.st_mode & 07777;
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
  std::string temporary;
  int fd = CreateTemporary(file, temporary);
  if (fd < 0) return false;
  std::optional<mode_t> mode = ExistingMode(file);
  bool ok = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int cause = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    cause = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    errno = cause;
    return false;
  }
  SyncFolder(file.parent_path().empty() ? "." : file.parent_path());
  PersistDeviceFolderChange();
  return true;
}
