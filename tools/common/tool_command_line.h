#pragma once
// The command line of the generators: --help, --version and operands, with the conventions of
// the game's own programs (a wrong option is one line and a hint on stderr, exit status 2), so
// that no option is ever taken for a file name.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project_version.h"

struct ToolCommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;
  std::string error;  // empty when the arguments were understood
};

// `args` without the program name. "--" makes every later argument an operand; "-" alone is
// an operand too, as a file name usually is.
inline ToolCommandLine ParseToolCommandLine(const std::vector<std::string_view>& args) {
  ToolCommandLine result;
  bool onlyOperands = false;
  for (const std::string_view arg : args) {
    if (!onlyOperands && arg == "--") {
      onlyOperands = true;
    } else if (!onlyOperands && (arg == "--help" || arg == "-h")) {
      result.help = true;
    } else if (!onlyOperands && arg == "--version") {
      result.version = true;
    } else if (!onlyOperands && arg.size() > 1 && arg.starts_with("-")) {
      result.error = "unknown option '" + std::string(arg) + "'";
      return result;
    } else {
      result.operands.emplace_back(arg);
    }
  }
  return result;
}

// What a tool's main does with its command line before its work: the status to exit with
// when the command line already decided the run (help, version, a wrong option or a wrong
// number of operands), or -1 to go on with `operands`.
inline int HandleToolCommandLine(int argc, char** argv, const char* program, const char* usage,
                                 std::size_t fewestOperands, std::size_t mostOperands,
                                 std::vector<std::string>& operands) {
  ToolCommandLine line = ParseToolCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.error.empty() && !line.help && !line.version) {
    if (line.operands.size() < fewestOperands)
      line.error = "too few arguments";
    else if (line.operands.size() > mostOperands)
      line.error = "too many arguments";
  }
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, line.error.c_str(), program);
    return 2;
  }
  if (line.help) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%s %s\n", program, kProjectVersion);
    return 0;
  }
  operands = std::move(line.operands);
  return -1;
}
