#include "game/command_line.h"

GameCommandLine ParseGameCommandLine(const std::vector<std::string_view>& args) {
  GameCommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      result.options.help = true;
    } else if (arg == "--version") {
      result.options.version = true;
    } else if (arg == "--demo") {
      result.options.demo = true;
    } else if (arg == "--levels" || arg.starts_with("--levels=")) {
      std::string_view path;
      if (arg != "--levels") {
        path = arg.substr(9);
      } else if (i + 1 < args.size()) {
        path = args[++i];
      }
      if (path.empty()) {
        result.error = "--levels needs a file name";
      } else if (!result.options.levelsPath.empty()) {
        result.error = "--levels given more than once";
      } else {
        result.options.levelsPath = path;
      }
    } else if (arg.starts_with("-")) {
      result.error = "unknown option '" + std::string(arg) + "'";
    } else {
      result.error = "unexpected argument '" + std::string(arg) + "'";
    }
    if (!result.error.empty()) return result;
  }
  return result;
}

std::string GameUsage() {
  return "Usage: vornik [--demo] [--levels FILE]\n"
         "A snake game for a 240x320 handheld screen.\n"
         "\n"
         "  --demo          play by itself until a key or a click\n"
         "  --levels FILE   play the level set in FILE instead of the built-in one\n"
         "  --help          show this text\n"
         "  --version       show the program's name and version\n"
         "\n"
         "Settings and saved games live in $VORNIK_DEVICE_DIR\n"
         "(default $XDG_DATA_HOME/vornik/device).\n";
}
