#pragma once
// The runner's command line: [--check] [--menu-keys] [--levels FILE] [SCRIPT], or --help, or
// --version.

#include <string>
#include <string_view>
#include <vector>

struct RunnerOptions {
  bool help = false;
  bool check = false;  // compare the final state with the script's "# final" line
  bool version = false;
  bool menuKeys = false;   // the panels take keys, as with vornik --menu-keys
  std::string levelsPath;  // empty: the built-in level set
  std::string scriptPath;  // empty or "-": standard input
};

struct RunnerCommandLine {
  RunnerOptions options;
  std::string error;
};

// `args` without the program name.
RunnerCommandLine ParseRunnerCommandLine(const std::vector<std::string_view>& args);
std::string RunnerUsage();
