#pragma once
// Runs the replay runner on a script as a user would, and gives its exit status and what it said.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct ReplayOutcome {
  int status = -1;
  std::string output;  // standard output and standard error
};

// `options` go before the script; the runner keeps what it leaves in `deviceFolder`.
inline ReplayOutcome RunReplay(const std::filesystem::path& deviceFolder,
                               const std::filesystem::path& script,
                               const std::string& options = "--check") {
  const std::string command = "VORNIK_DEVICE_DIR='" + deviceFolder.string() + "' '" +
                              VORNIK_REPLAY_BINARY + "' " + options + " '" + script.string() +
                              "' 2>&1";
  ReplayOutcome outcome;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
  const int raw = ::pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}
