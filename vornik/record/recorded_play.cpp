#include "record/recorded_play.h"

#include <algorithm>
#include <string_view>
#include <utility>

bool RecordedPlay::Next(Command& command) {
  while (next_ < text_.size()) {
    const std::size_t end = std::min(text_.find('\n', next_), text_.size());
    ParsedLine parsed = ParseScriptLine(std::string_view(text_).substr(next_, end - next_));
    next_ = end + 1;
    // A checked text has no line in error; were one there, it would act as nothing.
    if (!parsed.error.empty() || parsed.command.kind == CommandKind::Nothing ||
        parsed.command.kind == CommandKind::State)
      continue;
    command = std::move(parsed.command);
    return true;
  }
  return false;
}
