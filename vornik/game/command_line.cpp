/*
 * Turns the program's arguments into a set of options or one error message, and supplies the usage
 * text and the test of the environment's menu-key switch. The parser walks the arguments once from
 * left to right, storing each option as it meets it, and stops at the first one it cannot accept.
 * Combinations that exclude each other are judged only after that walk. Nothing here prints or
 * opens a file, so a path is checked only for being non-empty.
 */
#include "game/command_line.h"

// On an error the options read before it stay set, so a caller must look at the error first:
// "--demo --bogus" returns demo as true along with a message.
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
    } else if (arg == "--menu-keys") {
      result.options.menuKeys = true;
    } else if (arg == "--levels" || arg.starts_with("--levels=")) {
      // Stays empty when "--levels" is the last argument, so that case and "--levels=" meet the
      // same check below.
      std::string_view path;
      if (arg != "--levels") {
        // "--levels=" is 9 characters long, so "--levels=my.bin" leaves "my.bin".
        path = arg.substr(9);
      } else if (i + 1 < args.size()) {
        // Steps over the file name so the loop does not read it as an argument; even one that
        // starts with a dash is taken as the name.
        path = args[++i];
      }
      if (path.empty()) {
        result.error = "--levels needs a file name";
      } else if (!result.options.levelsPath.empty()) {
        // An empty stored path means not given yet, which holds because empty names are refused
        // above.
        result.error = "--levels given more than once";
      } else {
        result.options.levelsPath = path;
      }
    } else if (arg == "--record" || arg == "--watch") {
      // A reference into the result, so one branch fills either option.
      std::string& path = arg == "--record" ? result.options.recordPath : result.options.watchPath;
      if (i + 1 >= args.size() || args[i + 1].empty())
        result.error = std::string(arg) + " needs a file name";
      else if (!path.empty())
        result.error = std::string(arg) + " given more than once";
      else
        path = args[++i];
    } else if (arg.starts_with("-")) {
      result.error = "unknown option '" + std::string(arg) + "'";
    } else {
      result.error = "unexpected argument '" + std::string(arg) + "'";
    }
    if (!result.error.empty()) return result;
  }
  // The bot's moves and a recording's own would both steer the same game.
  const GameOptions& o = result.options;
  // Checked after the loop so that the order of the options does not matter.
  if (!o.watchPath.empty() && (o.demo || !o.recordPath.empty()))
    result.error = "--watch cannot be combined with --demo or --record";
  else if (o.demo && !o.recordPath.empty())
    result.error = "--record cannot be combined with --demo";
  return result;
}

// The null test must come first, since a string_view cannot be made from a null pointer.
bool MenuKeysAsked(const char* environmentValue) {
  return environmentValue != nullptr && std::string_view(environmentValue) == "1";
}

std::string GameUsage() {
  return "Usage: vornik [--demo | --record FILE | --watch FILE] [--menu-keys]\n"
         "              [--levels FILE]\n"
         "A snake game for a 240x320 handheld screen.\n"
         "\n"
         "  --demo          play by itself until a key or a click; nothing of the\n"
         "                  bot's game is stored\n"
         "  --levels FILE   play the level set in FILE instead of the built-in one\n"
         "  --menu-keys     the title, the menus and the boxes take keys too: arrows,\n"
         "                  W A S D or the D-pad choose a button, Enter, Space or the\n"
         "                  gamepad's A press it, Escape or B mean OK on a box and\n"
         "                  Resume on the game's menu (also VORNIK_MENU_KEYS=1)\n"
         "  --record FILE   play as always and write the session to FILE, a script\n"
         "                  that vornik-replay plays again; FILE is replaced only by a\n"
         "                  recording (exit status 3 when the game was running already),\n"
         "                  and a FILE.part left behind is refused, never written over\n"
         "  --watch FILE    show a recording (with menu keys if it was made with them);\n"
         "                  only a key or a click ends it\n"
         "  --help          show this text\n"
         "  --version       show the program's name and version\n"
         "\n"
         "Keys and a gamepad steer and open the menu; without --menu-keys the title,\n"
         "menus and boxes take only the mouse or a touch screen, as on the handheld.\n"
         "Settings and saved games live in $VORNIK_DEVICE_DIR\n"
         "(default $XDG_DATA_HOME/vornik/device).\n"
         "\n"
         "Exit status: 0 the game ended (or was already running), 1 the settings or the\n"
         "recording could not be written, 2 wrong options or a file the game cannot use,\n"
         "3 --record while the game was running already (nothing recorded), 5 no window\n"
         "(no display); another value: a failure described on stderr.\n";
}
