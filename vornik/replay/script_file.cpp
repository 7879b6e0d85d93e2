#include "replay/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::string TooLarge() {
  return "larger than " + std::to_string(kLargestScriptBytes >> 20) +
         " MiB, more than any recording holds";
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; fstat then refuses it.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool usable = false;
  if (::fstat(descriptor, &info) != 0)
    error = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  else if (static_cast<std::uint64_t>(info.st_size) > kLargestScriptBytes)
    error = TooLarge();
  else
    usable = true;
  text.clear();
  // At its size at once: growing by doubling would hold half as much again while it copies.
  if (usable) text.reserve(static_cast<std::size_t>(info.st_size));
  // The size may change while reading: the cap holds for what is read, not what fstat said.
  char buffer[1 << 16];
  while (usable) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      usable = false;
    } else if (text.size() + static_cast<std::size_t>(got) > kLargestScriptBytes) {
      error = TooLarge();
      usable = false;
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(descriptor);
  return usable;
}

bool ReadRestOfStream(std::istream& in, std::string& text, std::string& error) {
  char buffer[1 << 16];
  // A short last block makes read() fail although it delivered bytes, so gcount decides: 70000
  // bytes arrive as 65536, then 4464, then 0 ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    if (text.size() + got > kLargestScriptBytes) {
      error = TooLarge();
      return false;
    }
    text.append(buffer, got);
  }
  // Reaching the end sets eofbit and failbit as well; only badbit tells a real read error.
  if (in.bad()) {
    error = "the input could not be read";
    return false;
  }
  return true;
}
