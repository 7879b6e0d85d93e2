#pragma once
// Writes a recording line by line to a temporary file beside its target, flushed at least every
// ten seconds, and renames it over the target when the session ends. A write that fails stops
// the recording, never the game.

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Creates the temporary file; false, with the reason, when the target cannot be written or
  // a temporary file is there already (left by a recording that never ended: it is kept).
  bool Open(const std::string& path, std::string& error);
  // One line, without its newline. Callers order their lines themselves.
  void Line(std::string_view text);
  // Flushes when the last flush is ten seconds old.
  void FlushIfDue();
  // Writes the last line, flushes, syncs and renames; false, with the reason, when the
  // recording is lost or incomplete (the temporary file is kept then, if there is one).
  bool Finish(std::string_view lastLine, std::string& error);

  // Removes the temporary file, leaving the target as it was: nothing worth keeping was
  // recorded.
  void Discard();

  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  // Keeps the first failure; `say` tells the player at once.
  void Fail(const std::string& what, bool say = true);

  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::string path_, temporaryPath_;
  std::string failure_;  // the first write that failed
  std::chrono::steady_clock::time_point lastFlush_;
};
