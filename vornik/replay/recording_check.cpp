/*
 * Judges a recording by its text alone, running nothing. IsRecording needs only the header's
 * prefix, while NotARecording wants the exact first line and names the reason when it differs.
 * CheckRecordedPlay parses line after line with ParseScriptLine, asks RecordingMayHold about the
 * command and stops at the first failure.
 */
#include "replay/recording_check.h"

bool RecordingMayHold(CommandKind kind) {
  // Without a default label, a kind missing from both lists ends at the false below: it is refused
  // until someone allows it.
  switch (kind) {
    case CommandKind::Nothing:
    case CommandKind::Seed:
    case CommandKind::Key:
    case CommandKind::KeyDown:
    case CommandKind::KeyUp:
    case CommandKind::Tap:
    case CommandKind::StylusDown:
    case CommandKind::StylusMove:
    case CommandKind::StylusUp:
    case CommandKind::State:
    case CommandKind::Quit:
    case CommandKind::Tick:
    case CommandKind::Video:
    case CommandKind::Setting:
      return true;
    case CommandKind::Frames:
    case CommandKind::Advance:
    case CommandKind::Shot:
    case CommandKind::Autoplay:
      break;
  }
  return false;
}

bool IsRecording(std::string_view text) {
  return text.starts_with(kRecordingHeader);
}

std::string NotARecording(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  if (first == kRecordingHeaderLine) return {};
  // Tested before the blank line, since an empty text has an empty first line too and would get
  // that reason.
  if (text.empty()) return "it is empty";
  if (first.starts_with("\xEF\xBB\xBF")) return "it starts with a byte order mark";
  if (first.ends_with('\r') && first.substr(0, first.size() - 1) == kRecordingHeaderLine)
    return "its lines end in CR LF";
  if (first.find_first_not_of(" \t\r") == std::string_view::npos)
    return "it starts with a blank line";
  return "its first line is not the recording header";
}

bool CheckRecordedPlay(std::string_view text, std::string& error) {
  // Starting at 0 lets the first tick be any time up to the limit. Equal ticks pass: 100, 100 is
  // accepted, 100, 99 is not.
  std::uint64_t time = 0;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto where = [number] { return "line " + std::to_string(number) + ": "; };
    // Comes before parsing because a cut line can still parse: "tick 1200" cut to "tick 12" is a
    // valid command with the wrong time.
    if (end == std::string_view::npos) {
      error = where() + "the recording is cut off in the middle of this line";
      return false;
    }
    const ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty()) {
      error = where() + parsed.error;
      return false;
    }
    const Command& command = parsed.command;
    if (!RecordingMayHold(command.kind)) {
      const std::string_view name = line.substr(line.find_first_not_of(" \t"));
      error = where() + "a recording holds no '" +
              std::string(name.substr(0, name.find_first_of(" \t\r"))) +
              "'; only a script of your own may";
      return false;
    }
    if (command.kind == CommandKind::Tick) {
      if (command.count < time) {
        error = where() + "tick " + std::to_string(command.count) + " goes back (the time is " +
                std::to_string(time) + ")";
        return false;
      }
      // The parser accepts ticks far above this limit: 4294967295 passes here, 4294967296 does
      // not.
      if (command.count > kLatestRecordedTick) {
        error = where() + "tick " + std::to_string(command.count) +
                " is later than any recording reaches (" + std::to_string(kLatestRecordedTick) +
                " ms)";
        return false;
      }
      time = command.count;
    }
  }
  return true;
}
