#pragma once
// A checked recording as it plays: kept as its text and read one command at a time, since as
// commands a day of recorded play would take twenty times the memory of its text.

#include <cstddef>
#include <string>
#include <utility>

#include "replay/script.h"

class RecordedPlay {
 public:
  RecordedPlay() = default;
  // `text` has passed CheckRecordedPlay.
  explicit RecordedPlay(std::string text) : text_(std::move(text)) {}

  // The next command that acts, in the recording's order (blank lines, comments and `state`
  // are passed over); false at the end.
  bool Next(Command& command);

 private:
  std::string text_;
  std::size_t next_ = 0;  // where the next line starts
};
