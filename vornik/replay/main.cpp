// vornik-replay: the game driven by a script instead of a player.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "game/game.h"
#include "game/vornik_config.h"
#include "platform/os/utf.h"
#include "project_version.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"
#include "replay/state_compare.h"
#include "rules/level_file.h"
#include "shell/settings_table.h"

namespace {

// Leaves without the game's way out, so the settings are not written.
[[noreturn]] void FailWithoutSaving(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// A value of a differing key, short enough for one line of stderr.
std::string Shortened(const std::string& value) {
  constexpr std::size_t kLongest = 120;
  return value.size() <= kLongest ? value : value.substr(0, kLongest) + "...";
}

int RunScript(std::istream& script, const std::string& levelsPath,
              const std::vector<std::uint8_t>& levels, bool check) {
  VirtualClock clock;
  UseClock(&clock);
  UseRandomSeed(1);

  const ShellConfig config = VornikShellConfig();
  Game game(config);
  std::string problem;
  if (!levels.empty() && !game.UseLevelSet(levels, &problem))
    FailWithoutSaving("vornik-replay: " + levelsPath + ": " + problem);
  CGapiDisplay display;
  if (FAILED(game.OnCreateVideo(display, config.instance))) {
    const char16_t* text = game.ErrorText();
    std::fprintf(stderr, "vornik-replay: the game could not start: %s\n",
                 text ? ToUtf8(text).c_str() : "");
    return 1;
  }

  ReplaySession session(game, clock, stdout);
  std::string line, error;
  std::optional<std::string> finalState;
  bool recording = false;
  // After the game has ended the rest is only read for the final state and a cut-off end.
  for (std::size_t number = 1; std::getline(script, line); ++number) {
    if (number == 1) recording = line.starts_with(kRecordingHeader);
    // A line that stops at the end of the input without its newline was cut off.
    if (recording && script.eof())
      FailWithoutSaving("error: line " + std::to_string(number) +
                        ": the recording is cut off in the middle of this line");
    if (line.starts_with(kFinalStatePrefix)) finalState = line.substr(kFinalStatePrefix.size());
    if (session.Finished()) {
      if (!check) break;
      continue;
    }
    const ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty() || !session.Run(parsed.command, error))
      FailWithoutSaving("error: line " + std::to_string(number) + ": " +
                        (parsed.error.empty() ? error : parsed.error));
  }
  std::fflush(stdout);
  if (!check) return 0;
  if (!finalState)
    FailWithoutSaving("vornik-replay: nothing to check: the script has no '# final' line");
  if (const auto difference = FirstStateDifference(*finalState, session.CurrentState())) {
    std::fprintf(stderr,
                 "vornik-replay: the final state differs at \"%s\": recorded %s, replayed %s\n",
                 difference->key.c_str(), Shortened(difference->expected).c_str(),
                 Shortened(difference->actual).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const RunnerCommandLine commandLine =
      ParseRunnerCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "vornik-replay: %s\nTry 'vornik-replay --help'.\n",
                 commandLine.error.c_str());
    return 2;
  }
  const RunnerOptions& options = commandLine.options;
  if (options.help) {
    std::fputs(RunnerUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vornik-replay %s\n", kProjectVersion);
    return 0;
  }

  LevelFile levels;
  if (!options.levelsPath.empty()) {
    levels = ReadLevelFile(options.levelsPath);
    if (!levels.Usable()) {
      std::fprintf(stderr, "vornik-replay: %s: %s\n", options.levelsPath.c_str(),
                   levels.problem.c_str());
      return 2;
    }
  }
  std::ifstream file;
  if (!options.scriptPath.empty() && options.scriptPath != "-") {
    file.open(options.scriptPath);
    if (!file) {
      std::fprintf(stderr, "vornik-replay: cannot open %s: %s\n", options.scriptPath.c_str(),
                   std::strerror(errno));
      return 2;
    }
  }

  // Headless: no window, no sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  int status = RunScript(file.is_open() ? static_cast<std::istream&>(file) : std::cin,
                         options.levelsPath, levels.bytes, options.check);
  // The game wrote its settings when RunScript ended; a failed write is the run's failure too.
  if (!settingsTable.ReportExitSave() && status == 0) status = 1;
  return status;
}
