/*
 * Decides whether a script holds nothing but recorded play, without running any of it.
 * CheckRecordedPlay cuts the text into lines, parses each, asks RecordingMayHold about its kind
 * and follows the tick times. It stops at the first bad line, and can collect the commands for a
 * player on the way.
 */
#include "replay/recording_check.h"

// With no default case, the compiler can warn about a kind that is not listed; such a kind is
// refused.
bool RecordingMayHold(CommandKind kind) {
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

bool CheckRecordedPlay(std::string_view text, std::vector<Command>* commands, std::string& error) {
  const bool recording = IsRecording(text);
  std::uint64_t time = 0;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline uses up the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = "line " + std::to_string(number) + ": ";
    // A cut line can still parse: "tick 1200" broken off as "tick 120" would pass as another time.
    if (recording && end == std::string_view::npos) {
      error = where + "the recording is cut off in the middle of this line";
      return false;
    }
    ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty()) {
      error = where + parsed.error;
      return false;
    }
    Command& command = parsed.command;
    if (!RecordingMayHold(command.kind)) {
      // Blank lines are allowed and never get here, so a first non-blank character exists.
      const std::string_view name = line.substr(line.find_first_not_of(" \t"));
      error = where + (recording ? "a recording holds no '" +
                                       std::string(name.substr(0, name.find_first_of(" \t\r"))) +
                                       "'; only a script of your own may"
                                 : std::string("only recorded play can be watched; run this "
                                               "script with vornik-replay"));
      return false;
    }
    if (command.kind == CommandKind::Tick) {
      // Equal times pass: after tick 66 another 66 is accepted, 65 is not.
      if (command.count < time) {
        error = where + "tick " + std::to_string(command.count) + " goes back (the time is " +
                std::to_string(time) + ")";
        return false;
      }
      if (command.count > kLatestRecordedTick) {
        error = where + "tick " + std::to_string(command.count) +
                " is later than any recording reaches (" + std::to_string(kLatestRecordedTick) +
                " ms)";
        return false;
      }
      time = command.count;
    }
    // State only prints, so a playback has no use for it. After a failure the list still holds the
    // commands before the bad line.
    if (commands && command.kind != CommandKind::Nothing && command.kind != CommandKind::State)
      commands->push_back(std::move(command));
  }
  return true;
}
