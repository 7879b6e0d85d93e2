#pragma once
// The game's command line: --help, --version, --demo, --menu-keys, --levels FILE, --record FILE
// and --watch FILE; and the environment's VORNIK_MENU_KEYS.

#include <string>
#include <string_view>
#include <vector>

struct GameOptions {
  bool help = false;
  bool version = false;
  bool demo = false;
  bool menuKeys = false;   // the title, menus and boxes take keys too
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

// Whether the value of VORNIK_MENU_KEYS (null when unset) asks for menu keys: only "1" does.
bool MenuKeysAsked(const char* environmentValue);

// What --help prints.
std::string GameUsage();
