#pragma once
// The game's command line: --help, --version, --demo and --levels FILE.

#include <string>
#include <string_view>
#include <vector>

struct GameOptions {
  bool help = false;
  bool version = false;
  bool demo = false;
  std::string levelsPath;  // empty: the built-in level set
  std::string recordPath;  // --record: where the session is written down
  std::string watchPath;   // --watch: the recording to show
};

struct GameCommandLine {
  GameOptions options;
  std::string error;  // empty when the arguments were understood
};

// `args` without the program name.
GameCommandLine ParseGameCommandLine(const std::vector<std::string_view>& args);

// What --help prints.
std::string GameUsage();
