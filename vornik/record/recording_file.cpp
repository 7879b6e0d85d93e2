#include "record/recording_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// What a recording holds; the runner's other commands print, save or play by themselves.
bool Watchable(CommandKind kind) {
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

}  // namespace

bool ReadRecording(const std::string& path, std::vector<Command>& commands, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  commands.clear();
  std::string line;
  bool recording = false;
  std::uint64_t time = 0;
  for (std::size_t number = 1; std::getline(file, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    if (number == 1) recording = line.starts_with(kRecordingHeader);
    if (recording && file.eof()) {
      error = where + "the recording is cut off in the middle of this line";
      return false;
    }
    ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty()) {
      error = where + parsed.error;
      return false;
    }
    const Command& command = parsed.command;
    if (!Watchable(command.kind)) {
      error = where + "only recorded play can be watched; run this script with vornik-replay";
      return false;
    }
    if (command.kind == CommandKind::Tick) {
      if (command.count < time) {
        error = where + "tick " + std::to_string(command.count) + " goes back (the time is " +
                std::to_string(time) + ")";
        return false;
      }
      time = command.count;
    }
    if (command.kind != CommandKind::Nothing && command.kind != CommandKind::State)
      commands.push_back(std::move(parsed.command));
  }
  if (file.bad()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}
