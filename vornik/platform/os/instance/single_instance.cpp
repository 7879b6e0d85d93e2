#include "platform/os/instance/single_instance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int lockFd = -1;
std::string lockName;
// Set by the signal handlers, which may run on any of the game's threads: lock-free atomics, since
// a volatile flag is only safe for a handler on the thread that reads it.
std::atomic<int> closeSignal = 0;
std::atomic<int> raiseSignal = 0;
std::atomic<int> endOnClose = 0;
std::atomic<int> endStatus = 1;
static_assert(std::atomic<int>::is_always_lock_free);
bool skipSaid = false;

// The game runs without its check; the player hears why, once.
void SaySkipped(const std::string& why) {
  if (skipSaid) return;
  skipSaid = true;
  std::fprintf(stderr, "The game runs without its check for a second instance: %s.\n", why.c_str());
}

// A folder of our own in the temporary folder; empty when the name is taken by something this
// user does not own (another user could then see or block the lock).
std::filesystem::path OwnTemporaryFolder() {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vornik-" + std::to_string(getuid()));
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
    SaySkipped(folder.string() + " is not a folder of this user's");
    return {};
  }
  if ((info.st_mode & 0077) != 0) ::chmod(folder.c_str(), 0700);
  return folder;
}

std::filesystem::path LockPath(const std::string& name) {
  std::filesystem::path folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    folder = runtime;
  } else {
    folder = OwnTemporaryFolder();
    if (folder.empty()) return {};
  }
  std::string file;
  for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return folder / (file + ".lock");
}

flock WholeFile(short type) {
  flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;
}

extern "C" void OnCloseSignal(int) {
  if (endOnClose != 0) ::_exit(endStatus);
  closeSignal = 1;
}
extern "C" void OnRaiseSignal(int) {
  raiseSignal = 1;
}

}  // namespace

pid_t ClaimInstanceLock(const std::string& name) {
  if (lockFd >= 0 && lockName == name) return 0;
  ReleaseInstanceLock();
  std::filesystem::path path = LockPath(name);
  if (path.empty()) return 0;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SaySkipped(path.string() + " cannot be opened: " + std::strerror(errno));
    return 0;
  }
  // A record lock, not flock: whoever cannot take it learns the holder's id from the kernel,
  // at the same moment, rather than from file contents that may not be written yet.
  for (int attempt = 0; attempt < 10; ++attempt) {
    flock claim = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &claim) == 0) {
      std::string pid = std::to_string(getpid()) + "\n";
      if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The id in the file is only for people; the lock itself stands.
      }
      lockFd = fd;
      lockName = name;
      return 0;
    }
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      // Not another instance: the file system refuses locks.
      SaySkipped(path.string() + " cannot be locked: " + std::strerror(errno));
      ::close(fd);
      return 0;
    }
    flock holder = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0) {
      ::close(fd);
      return holder.l_pid;
    }
    // The holder let go between the two calls: try again.
  }
  ::close(fd);
  return -1;
}

void ReleaseInstanceLock() {
  if (lockFd >= 0) {
    // Emptied first: a holder's id stays in the file only while it holds the lock.
    if (::ftruncate(lockFd, 0) != 0) {
      // The lock goes with the descriptor all the same.
    }
    ::close(lockFd);
    lockFd = -1;
    lockName.clear();
  }
}

bool AskToRaise(pid_t holder) {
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
  return closeSignal.exchange(0) != 0;  // a signal between a read and a reset would be lost
}

void EndOnCloseSignal(int exitStatus) {
  endStatus = exitStatus;
  endOnClose = 1;
  InstallDesktopSignals();  // a start that failed early may not have them yet
  if (closeSignal != 0) ::_exit(exitStatus);
}

void KeepCloseSignals() {
  endOnClose = 0;
}

void ForgetSkippedInstanceCheck() {
  skipSaid = false;
}

bool TakeRaiseSignal() {
  return raiseSignal.exchange(0) != 0;
}
