#pragma once
// Starting a program with three pipes and waiting for it to end.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Starts a program directly (no shell; its arguments as an argument vector) with three fresh pipes
// as its standard input, output and error, and waits in slices until it ends. What the child
// writes is read and discarded so that it cannot block on a full pipe; nothing is written to it
// and its standard input is at end-of-file. Returns the child's exit code (128 + signal number
// when a signal ended it, -1 when the wait itself failed).
// Raises ESetupError for a pipe that cannot be created and with the system's error (code and
// text) when the program cannot be started.
//
// keepWaiting, when given, runs after every slice; when it returns false the child is asked to end
// (SIGTERM), killed (SIGKILL) if it has not ended within kChildGracePeriod, and reaped; the
// callback goes on running (its answer ignored) during that grace period.
//
// errorOutput, when given, receives the first kMaxKeptErrorOutput bytes of the child's standard
// error (the rest is read and dropped like its standard output).
using KeepWaiting = std::function<bool()>;
inline constexpr std::chrono::seconds kChildGracePeriod{5};
inline constexpr std::size_t kMaxKeptErrorOutput = 64 * 1024;
int RunChildAndWait(const std::string& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds waitSlice, const KeepWaiting& keepWaiting = {},
                    std::string* errorOutput = nullptr);
