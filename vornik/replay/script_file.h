#pragma once
// Reads a script or a recording named on a command line, whole, before any of it runs.

#include <cstddef>
#include <istream>
#include <string>

// Hours of recorded play take a few MB (about 22-45 KB a minute); this is a day of it and more.
constexpr std::size_t kLargestScriptBytes = std::size_t{32} << 20;

// Takes a regular file only (a folder, a FIFO or a device is refused without waiting on it) of
// at most kLargestScriptBytes. False, with the reason alone, for a file it does not take.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// Appends what is left of `in` (standard input) to `text`, which may hold at most
// kLargestScriptBytes in all; false, with the reason, beyond that or when reading fails.
bool ReadRestOfStream(std::istream& in, std::string& text, std::string& error);
