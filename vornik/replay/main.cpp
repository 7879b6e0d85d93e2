// vornik-replay: the game driven by a script instead of a player.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/vornik_config.h"
#include "platform/os/utf.h"
#include "project_version.h"
#include "replay/private_folder.h"
#include "replay/recording_check.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"
#include "replay/script_file.h"
#include "replay/state_compare.h"
#include "rules/level_file.h"
#include "shell/settings_table.h"

namespace {

// The device folder made for this run when none was named; removed at every end.
std::string privateFolder;

[[noreturn]] void EndProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  RemovePrivateDeviceFolder(privateFolder);
  std::_Exit(status);
}

// Leaves without the game's way out, so the settings are not written.
[[noreturn]] void FailWithoutSaving(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  EndProcess(2);
}

// A value of a differing key, short enough for one line of stderr.
std::string Shortened(const std::string& value) {
  constexpr std::size_t kLongest = 120;
  return value.size() <= kLongest ? value : value.substr(0, kLongest) + "...";
}

// A recording is checked whole before any of it runs: it may come from someone else.
void RefuseUnlessPlayOnly(const std::string& text) {
  std::string error;
  if (IsRecording(text) && !CheckRecordedPlay(text, error)) FailWithoutSaving("error: " + error);
}

// --check is how a recording from someone else is played: whether a file is one is decided by
// its first line, so that no file runs a script's commands by passing for something else.
void RefuseUnlessRecording(const std::string& name, std::string_view text) {
  if (const std::string why = NotARecording(text); !why.empty())
    FailWithoutSaving("vornik-replay: " + name + ": not a recording: " + why +
                      "; --check takes only what 'vornik --record' wrote");
}

// `firstLine`, when given, was read from `script` already.
int RunScript(std::istream& script, std::optional<std::string> firstLine,
              const std::string& levelsPath, const std::vector<std::uint8_t>& levels, bool check,
              bool menuKeys) {
  VirtualClock clock;
  UseClock(&clock);
  UseRandomSeed(1);

  const ShellConfig config = VornikShellConfig();
  Game game(config);
  game.UseMenuKeys(menuKeys);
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
  auto nextLine = [&] {
    if (!firstLine) return static_cast<bool>(std::getline(script, line));
    line = std::move(*firstLine);
    firstLine.reset();
    return true;
  };
  // A recording was checked whole before; a script of one's own runs as it comes. After the
  // game has ended a check reads on only for the final state.
  for (std::size_t number = 1; nextLine(); ++number) {
    if (line.starts_with(kFinalStatePrefix)) finalState = line.substr(kFinalStatePrefix.size());
    if (session.Finished()) continue;
    const ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty() || !session.Run(parsed.command, error))
      FailWithoutSaving("error: line " + std::to_string(number) + ": " +
                        (parsed.error.empty() ? error : parsed.error));
    // The game has ended: a driver that keeps its end of the pipe open is not waited for.
    if (session.Finished() && !check) break;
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
  // The whole file is read and a recording checked before anything is built or written.
  std::istringstream whole;
  bool recordedMenuKeys = false;  // read before the text goes into `whole`, which copies it out
  std::optional<std::string> firstLine;
  const bool fromInput = options.scriptPath.empty() || options.scriptPath == "-";
  std::string text, error;
  if (!fromInput) {
    if (!ReadScriptFile(options.scriptPath, text, error)) {
      std::fprintf(stderr, "vornik-replay: cannot open %s: %s\n", options.scriptPath.c_str(),
                   error.c_str());
      return 2;
    }
    if (options.check) RefuseUnlessRecording(options.scriptPath, text);
    RefuseUnlessPlayOnly(text);
    recordedMenuKeys = RecordedWithMenuKeys(text);
    whole.str(std::move(text));
  }

  // Without a device folder named, the run keeps its settings in a folder of its own: a script
  // or a recording is not the player's game.
  const char* named = std::getenv("VORNIK_DEVICE_DIR");
  if (named == nullptr || *named == '\0') {
    privateFolder = MakePrivateDeviceFolder("vornik-replay", error);
    if (privateFolder.empty()) {
      std::fprintf(stderr, "vornik-replay: cannot make a folder to play in: %s\n", error.c_str());
      return 1;
    }
  }

  if (fromInput) {
    // Standard input is read as it comes, so that a driver can answer what the runner prints;
    // a recording on it is read whole and checked first.
    std::string first;
    const bool any = static_cast<bool>(std::getline(std::cin, first));
    if (options.check) RefuseUnlessRecording("standard input", any ? first + '\n' : first);
    if (any) {
      if (IsRecording(first)) {
        text = first;
        if (!std::cin.eof()) {
          text += '\n';
          if (!ReadRestOfStream(std::cin, text, error))
            FailWithoutSaving("vornik-replay: standard input: " + error);
        }
        RefuseUnlessPlayOnly(text);
        recordedMenuKeys = RecordedWithMenuKeys(text);
        whole.str(std::move(text));
      } else {
        firstLine = std::move(first);
      }
    }
  }

  // Headless: no window, no sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool streamed = fromInput && firstLine.has_value();
  const bool menuKeys = options.menuKeys || recordedMenuKeys;
  int status =
      RunScript(streamed ? static_cast<std::istream&>(std::cin) : whole, std::move(firstLine),
                options.levelsPath, levels.bytes, options.check, menuKeys);
  // The game wrote its settings when RunScript ended; a failed write is the run's failure too.
  if (!settingsTable.ReportExitSave() && status == 0) status = 1;
  // A folder of the run's own goes, and nothing may write it again on the way out.
  if (!privateFolder.empty()) EndProcess(status);
  return status;
}
