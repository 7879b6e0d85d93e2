#pragma once
// The runner's command line: [--levels FILE] [SCRIPT], or --help, or --version.

#include <string>
#include <string_view>
#include <vector>

struct RunnerOptions {
  bool help = false;
  bool version = false;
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
