#include "core/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <algorithm>

#include "core/SetupError.h"

extern char** environ;

namespace {

// Sole owner of one descriptor, with -1 for none. Copying is forbidden because two owners would
// close the same number twice, and the second close could hit a descriptor opened since.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  // Writing through this pointer does not close a descriptor already held, so it is meant for an
  // empty object.
  int* Slot() { return &fd_; }
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  FileDescriptor read;
  FileDescriptor write;
};

// The parent's ends must not leak into the child (or into later children).
void CreatePipe(Pipe& pipe, const char* failureText) {
  std::array<int, 2> fds{};
  // The duplicates that the spawn actions make as the child's streams 0 to 2 do not inherit the
  // close-on-exec flag, so they survive the start of the program.
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) throw ESetupError(QString::fromLatin1(failureText));
  *pipe.read.Slot() = fds[0];
  *pipe.write.Slot() = fds[1];
}

[[noreturn]] void RaiseSystemError(int code) {
  throw ESetupError(QStringLiteral("System Error.  Code: %1.\n%2")
                        .arg(code)
                        .arg(QString::fromLocal8Bit(std::strerror(code))));
}

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// Reads what is there; closes the descriptor at end-of-file so that poll stops reporting it.
// Keeps what fits of it in `kept`, when given.
void Drain(FileDescriptor& fd, std::string* kept = nullptr) {
  std::array<char, 65536> sink{};
  const ssize_t got = ::read(fd.Get(), sink.data(), sink.size());
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) fd.Close();
  if (got > 0 && kept != nullptr && kept->size() < kMaxKeptErrorOutput) {
    kept->append(sink.data(),
                 std::min(static_cast<std::size_t>(got), kMaxKeptErrorOutput - kept->size()));
  }
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGTERM (15) thus gives 143, and one ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Drains the child's output for up to `limit`; true when the child ended (and was reaped)
// meanwhile. `eachSlice` still runs (its answer no longer matters), so a window stays painted.
bool WaitWhileDraining(pid_t pid, FileDescriptor& out, FileDescriptor& err,
                       std::chrono::milliseconds limit, int sliceMs, const KeepWaiting& eachSlice,
                       int& status, std::string* errorOutput) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::array<pollfd, 2> watched{{{out.Get(), POLLIN, 0}, {err.Get(), POLLIN, 0}}};
    const int ready = ::poll(watched.data(), watched.size(), sliceMs);
    if (ready > 0) {
      if (watched[0].revents != 0) Drain(out);
      if (watched[1].revents != 0) Drain(err, errorOutput);
    }
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) return true;
    if (waited < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (eachSlice) eachSlice();
  }
}

int EndChild(pid_t pid, FileDescriptor& out, FileDescriptor& err, int sliceMs,
             const KeepWaiting& eachSlice, std::string* errorOutput) {
  int status = 0;
  ::kill(pid, SIGTERM);
  if (!WaitWhileDraining(pid, out, err, kChildGracePeriod, sliceMs, eachSlice, status,
                         errorOutput)) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return status == -1 ? -1 : ExitCodeOf(status);
}

}  // namespace

int RunChildAndWait(const std::string& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds waitSlice, const KeepWaiting& keepWaiting,
                    std::string* errorOutput) {
  Pipe in;
  Pipe out;
  Pipe err;
  CreatePipe(in, "Could not create IN_PIPE");
  CreatePipe(out, "Could not create OUT_PIPE");
  CreatePipe(err, "Could not create ERR_PIPE");

  SpawnActions actions;
  ::posix_spawn_file_actions_adddup2(actions.Get(), in.read.Get(), STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.Get(), out.write.Get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.Get(), err.write.Get(), STDERR_FILENO);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError =
      ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
  if (spawnError != 0) RaiseSystemError(spawnError);

  // The child holds its own copies now; closing ours lets the child see end-of-file on its input
  // and lets us see end-of-file on its output.
  in.read.Close();
  in.write.Close();
  out.write.Close();
  err.write.Close();

  const int sliceMs = static_cast<int>(waitSlice.count());
  for (;;) {
    std::array<pollfd, 2> watched{{{out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}}};
    const int ready = ::poll(watched.data(), watched.size(), sliceMs);
    if (ready > 0) {
      if (watched[0].revents != 0) Drain(out.read);
      if (watched[1].revents != 0) Drain(err.read, errorOutput);
    }
    int status = 0;
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) {
      // What the child wrote just before it ended may still wait in the pipe; a descendant that
      // holds the pipe open is not waited for.
      while (errorOutput != nullptr && err.read.Get() >= 0) {
        pollfd left{err.read.Get(), POLLIN, 0};
        if (::poll(&left, 1, 0) <= 0) break;
        Drain(err.read, errorOutput);
      }
      return ExitCodeOf(status);
    }
    if (waited < 0 && errno != EINTR) return -1;
    if (keepWaiting && !keepWaiting())
      return EndChild(pid, out.read, err.read, sliceMs, keepWaiting, errorOutput);
  }
}
