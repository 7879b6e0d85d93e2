/*
 * Builds the recording under a temporary name and puts it at the target path only after a
 * complete, synced write. Open comes first, then any number of Line and FlushIfDue calls, then
 * Finish or Discard. A null `file_` means nothing is open, and a non-empty `failure_` makes Line
 * and FlushIfDue do nothing until Finish reports it. One mutex guards this state, so calls may
 * come from different threads.
 */
#include "record/recording_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::chrono::seconds kFlushInterval{10};

// Reads `errno`, so call it straight after the failed call, before anything else can change the
// value.
std::string Reason(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

}  // namespace

// Without Finish or Discard the temporary file stays on disk, and the next Open for the same path
// is refused.
RecordingWriter::~RecordingWriter() {
  if (file_) std::fclose(file_);
}

bool RecordingWriter::Open(const std::string& path, std::string& error) {
  struct stat info {};
  // A target that does not exist yet passes; only an existing one has to be a writable regular
  // file.
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      error = path + ": not a regular file";
      return false;
    }
    // Renaming would replace it all the same, but the player meant it to stay.
    if (::access(path.c_str(), W_OK) != 0) {
      error = Reason(path);
      return false;
    }
  }
  const std::string temporary = path + ".part";
  // Always a new file: one already there holds what a crash left, and may be a link to another.
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    error = errno == EEXIST ? temporary +
                                  " is there already, left by a recording that did not end; "
                                  "move it away or remove it first"
                            : Reason(temporary);
    return false;
  }
  std::FILE* file = ::fdopen(descriptor, "w");
  if (!file) {
    // The reason is taken before the cleanup, since close and unlink may overwrite `errno`.
    error = Reason(temporary);
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return false;
  }
  // Members are set only once every step has succeeded, so a refused Open leaves `file_` as it
  // was.
  const std::lock_guard lock(mutex_);
  file_ = file;
  path_ = path;
  temporaryPath_ = temporary;
  lastFlush_ = std::chrono::steady_clock::now();
  return true;
}

// Callers hold `mutex_` already; locking it here again would deadlock.
void RecordingWriter::Fail(const std::string& what, bool say) {
  if (!failure_.empty()) return;
  failure_ = what;
  if (say) std::fprintf(stderr, "vornik: the recording stopped: %s\n", what.c_str());
}

void RecordingWriter::Line(std::string_view text) {
  const std::lock_guard lock(mutex_);
  if (!file_ || !failure_.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
      std::fputc('\n', file_) == EOF)
    Fail(Reason(temporaryPath_));
}

void RecordingWriter::FlushIfDue() {
  const std::lock_guard lock(mutex_);
  if (!file_ || !failure_.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ < kFlushInterval) return;
  lastFlush_ = now;
  if (std::fflush(file_) != 0) Fail(Reason(temporaryPath_));
}

void RecordingWriter::Discard() {
  const std::lock_guard lock(mutex_);
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  ::unlink(temporaryPath_.c_str());
}

bool RecordingWriter::Finish(std::string_view lastLine, std::string& error) {
  const std::lock_guard lock(mutex_);
  if (!file_) {
    error = "nothing was recorded";
    return false;
  }
  // The order matters: fflush hands the buffered text to the system, fsync sends it to the disk,
  // and only then may the rename below replace the target.
  if (failure_.empty() &&
      (std::fwrite(lastLine.data(), 1, lastLine.size(), file_) != lastLine.size() ||
       std::fputc('\n', file_) == EOF || std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0))
    Fail(Reason(temporaryPath_), false);
  // Closes the file after an earlier failure too, and a failed close also prevents the rename.
  if (std::fclose(file_) != 0) Fail(Reason(temporaryPath_), false);
  file_ = nullptr;
  if (failure_.empty() && ::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
    Fail("cannot rename " + temporaryPath_ + " to " + Reason(path_), false);
  if (!failure_.empty()) {
    error = failure_ + " (what was written is in " + temporaryPath_ + ")";
    return false;
  }
  return true;
}
