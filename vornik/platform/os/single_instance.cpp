/*
 * Keeps one instance per name by means of an flock on a lock file, and lets a second start find
 * the holder and signal it. The lock lives as long as lockFd stays open, and the file's text only
 * tells others which pid to signal. Signal handlers merely set flags, which the Take functions
 * report and clear when the program polls them.
 */
#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int lockFd = -1;
// The handlers do nothing but set these flags, since very little else may be done inside a signal
// handler.
volatile std::sig_atomic_t closeSignal = 0;
volatile std::sig_atomic_t raiseSignal = 0;

std::filesystem::path LockPath(const std::string& name) {
  std::filesystem::path folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    folder = runtime;
  } else {
    folder = std::filesystem::temp_directory_path() / ("vornik-" + std::to_string(getuid()));
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  }
  std::string file;
  // Characters such as slashes become underscores, so the name stays a single file in the folder:
  // "a/b" gives "a_b.lock".
  for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return folder / (file + ".lock");
}

int OpenLockFile(const std::string& name, bool create) {
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  return open(LockPath(name).c_str(), flags, 0600);
}

extern "C" void OnCloseSignal(int) {
  closeSignal = 1;
}
extern "C" void OnRaiseSignal(int) {
  raiseSignal = 1;
}

}  // namespace

bool TakeInstanceLock(const std::string& name) {
  // A lock held from an earlier call is given up first, even if the new one then cannot be had.
  ReleaseInstanceLock();
  int fd = OpenLockFile(name, true);
  if (fd < 0) return true;  // no place for a lock: run without the single-instance guard
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  std::string pid = std::to_string(getpid()) + "\n";
  // Emptied before writing, so a shorter pid does not leave digits of an older one behind it.
  if (ftruncate(fd, 0) == 0 && write(fd, pid.data(), pid.size()) < 0) {
    // The holder's pid is only a convenience for a second start; the lock itself stands.
  }
  lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (lockFd >= 0) {
    close(lockFd);
    lockFd = -1;
  }
}

pid_t InstanceLockHolder(const std::string& name) {
  int fd = OpenLockFile(name, false);
  if (fd < 0) return 0;
  pid_t holder = 0;
  // Getting the lock shows that nobody held it, so it is given back and the answer is 0.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    flock(fd, LOCK_UN);
  } else {
    char text[32] = {};
    // One byte less than the buffer keeps a terminating zero for atol.
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    holder = n > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
    if (holder <= 0) holder = -1;  // held, but the holder's pid is not known yet
  }
  close(fd);
  return holder;
}

bool AskToRaise(pid_t holder) {
  // The check matters because kill treats 0 and -1 as groups of processes, and InstanceLockHolder
  // can return both.
  return holder > 0 && kill(holder, SIGUSR1) == 0;
}

void InstallDesktopSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnCloseSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnRaiseSignal;
  sigaction(SIGUSR1, &action, nullptr);
}

bool TakeCloseSignal() {
  // Several signals since the last call are reported as one.
  bool arrived = closeSignal != 0;
  closeSignal = 0;
  return arrived;
}

bool TakeRaiseSignal() {
  bool arrived = raiseSignal != 0;
  raiseSignal = 0;
  return arrived;
}
