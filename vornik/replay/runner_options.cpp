/*
 * Turns the argument list into options or a single error message, and holds the help text. The
 * parser looks at words only: it opens no file and prints nothing, so acting on the result is left
 * to main, which tests the error before any option. Options and the script name may come in any
 * order until "--".
 */
#include "replay/runner_options.h"

// Reads the arguments from left to right and stops at the first error, so only that one is
// reported. The options then hold whatever was read before it, and the caller must look at the
// error first.
RunnerCommandLine ParseRunnerCommandLine(const std::vector<std::string_view>& args) {
  RunnerCommandLine result;
  bool onlyFiles = false;  // after "--" every argument is a file name
  for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is a separator. A later one is taken as a file name, as is "--check"
    // after it, which lets a script's name begin with a dash.
    if (!onlyFiles && arg == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && (arg == "--help" || arg == "-h")) {
      // Parsing goes on after this, so "--help --nonsense" is still an error. Given together with
      // --version, help wins, because main tests it first.
      result.options.help = true;
    } else if (!onlyFiles && arg == "--check") {
      // A flag only sets a bool, so repeating it changes nothing, unlike a second --levels or a
      // second script.
      result.options.check = true;
    } else if (!onlyFiles && arg == "--menu-keys") {
      result.options.menuKeys = true;
    } else if (!onlyFiles && arg == "--version") {
      result.options.version = true;
    } else if (!onlyFiles && (arg == "--levels" || arg.starts_with("--levels="))) {
      // Both spellings end up here: "--levels=my.set" drops its first 9 characters and leaves
      // "my.set", while "--levels my.set" takes the next argument and moves i past it. That
      // argument is taken whatever it looks like, so "--levels --check" names a file called
      // "--check". A missing argument and a bare "--levels=" both give an empty path, refused
      // below.
      const std::string_view path =
          arg != "--levels" ? arg.substr(9) : (i + 1 < args.size() ? args[++i] : "");
      if (path.empty())
        result.error = "--levels needs a file name";
      else if (!result.options.levelsPath.empty())
        result.error = "--levels given more than once";
      else
        result.options.levelsPath = path;
    } else if (!onlyFiles && arg.size() > 1 && arg.starts_with("-")) {
      // The size test above keeps a lone "-" out of this branch, so that it reaches scriptPath and
      // means standard input.
      result.error = "unknown option '" + std::string(arg) + "'";
    } else if (!result.options.scriptPath.empty()) {
      // A "-" given earlier counts as the script too, so "- play.txt" is refused.
      result.error = "only one script can be run, got '" + result.options.scriptPath + "' and '" +
                     std::string(arg) + "'";
    } else {
      result.options.scriptPath = arg;
    }
  }
  return result;
}

std::string RunnerUsage() {
  // The commands described here are those of ParseScriptLine, and the lines a recording may hold
  // are those RecordingMayHold accepts. Nothing ties the text to them, so a change there must be
  // made here by hand.
  return "Usage: vornik-replay [--check] [--menu-keys] [--levels FILE] [SCRIPT]\n"
         "Runs the game headless on a virtual clock, reading commands from SCRIPT\n"
         "(standard input when none is named or it is '-'), one a line:\n"
         "\n"
         "  seed N               reseed the random source (the default seed is 1)\n"
         "  frames N             run the next N frames (30 a virtual second)\n"
         "  advance MS           run the frames of the next MS milliseconds\n"
         "  tick MS              run one frame at virtual time MS (never earlier than now)\n"
         "  key|keydown|keyup K  K: up, down, left, right, menu, a, c, start\n"
         "  tap|down|move|up X Y stylus events in display pixels\n"
         "  state                print the game's state as one line of JSON\n"
         "  shot FILE            save the last frame as a 240x320 PNG\n"
         "  autoplay LEVELS      let the bot play until LEVELS levels are completed\n"
         "                       (it gives up after ten minutes of play without one)\n"
         "  quit                 end the game (also at the end of the input)\n"
         "  video                make the pictures again, as after a display mode change\n"
         "  setting NAME VALUE   a stored value: saved_level, saved_lives, saved_score,\n"
         "                       high_score, saved_difficulty, sound_off\n"
         "\n"
         "Blank lines and lines starting with '#' are skipped. A script is a program: it\n"
         "runs every command it holds, so run only scripts you trust without --check.\n"
         "A recording made by 'vornik --record' is such a script, and its first line is\n"
         "the recording header; one cut off in the middle of a line is refused.\n"
         "\n"
         "  --check              play a recording and compare the state at the end with\n"
         "                       its '# final' line: exit 0 when equal, 1 (naming the\n"
         "                       first differing key) when not. Takes only a recording:\n"
         "                       a file whose first line is not exactly the header\n"
         "                       (after nothing, not even a blank line or a byte order\n"
         "                       mark) is refused, whatever follows\n"
         "  --levels FILE        play the level set in FILE instead of the built-in one\n"
         "  --menu-keys          the title, menus and boxes take keys, as with\n"
         "                       'vornik --menu-keys' (a recording made so says it in\n"
         "                       its header and is played so without this); a keydown\n"
         "                       of a key that is down already is the keyboard's repeat\n"
         "  --help               show this text\n"
         "  --version            show the program's name and version\n"
         "\n"
         "SCRIPT must be a regular file of at most 32 MiB. A recording (a file or input\n"
         "that starts with '# vornik recording') is checked whole before it runs: it may\n"
         "hold only seed, setting, tick, key, keydown, keyup, tap, down, move, up, video,\n"
         "state and quit lines.\n"
         "\n"
         "Settings and saved games are kept in $VORNIK_DEVICE_DIR when it is set;\n"
         "otherwise in a private temporary folder that is removed at the end, so the\n"
         "player's own device folder is never written.\n"
         "\n"
         "Exit status: 0 at the end (with --check: the same state), 1 the game could not\n"
         "start, its settings could not be written, or --check found a difference, 2 a bad\n"
         "option, file or command (then nothing more is saved).\n";
}
