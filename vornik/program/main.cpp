// The game's entry point: read the command line, configure the shell, build the game, run it,
// return its status.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/command_line.h"
#include "game/demo_mode.h"
#include "game/game.h"
#include "game/vornik_config.h"
#include "platform/os/threads/clock.h"
#include "project_version.h"
#include "record/sessions.h"
#include "rules/level_file.h"
#include "shell/settings_table.h"

namespace {

template <typename GameType>
int Play(const std::string& levelsPath, const std::vector<std::uint8_t>& levels, bool menuKeys) {
  GameType game(VornikShellConfig());
  game.UseMenuKeys(menuKeys);
  std::string problem;
  if (!levels.empty() && !game.UseLevelSet(levels, &problem)) {
    std::fprintf(stderr, "vornik: %s: %s\n", levelsPath.c_str(), problem.c_str());
    return 2;
  }
  return game.Run();
}

}  // namespace

int main(int argc, char** argv) {
  const GameCommandLine commandLine =
      ParseGameCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "vornik: %s\nTry 'vornik --help'.\n", commandLine.error.c_str());
    return 2;
  }
  const GameOptions& options = commandLine.options;
  if (options.help) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vornik %s\n", kProjectVersion);
    return 0;
  }
  // Checked before the game is built: a refused file opens no window and writes nothing.
  LevelFile levels;
  if (!options.levelsPath.empty()) {
    levels = ReadLevelFile(options.levelsPath);
    if (!levels.Usable()) {
      std::fprintf(stderr, "vornik: %s: %s\n", options.levelsPath.c_str(), levels.problem.c_str());
      return 2;
    }
  }
  if (!options.watchPath.empty())
    WatchRecording(options.watchPath, options.levelsPath, levels.bytes);
  const bool menuKeys = options.menuKeys || MenuKeysAsked(std::getenv("VORNIK_MENU_KEYS"));
  // One seed for the whole session, drawn at start: all a recording needs of the random source.
  const std::uint64_t seed = DrawRandomSeed();
  UseRandomSeed(seed);
  int status =
      !options.recordPath.empty()
          ? PlayRecorded(options.recordPath, seed, options.levelsPath, levels.bytes, menuKeys)
      : options.demo ? Play<DemoGame>(options.levelsPath, levels.bytes, menuKeys)
                     : Play<Game>(options.levelsPath, levels.bytes, menuKeys);
  // The game has written its settings on the way out; values that did not reach the disk are a
  // failure even when the game itself went well.
  if (!settingsTable.ReportExitSave() && status == 0) status = 1;
  return status;
}
